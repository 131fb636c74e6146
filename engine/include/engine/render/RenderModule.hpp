#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {

class Camera;
struct Model;
class Renderable;
class Renderer;
class SunLight;
class VirtualFollowCamera;
struct MeshData;
struct RenderModuleState;

/// Rendering's part of the frame loop. At the end of every frame (after LateUpdate and the
/// end-of-frame destruction) it draws the loaded scenes through Camera::main(): it gathers the
/// camera, the sun and the fog into the frame parameters, submits every active Renderable, then
/// the extra submitters (UI), and ends the renderer's frame. Without a camera only the
/// submitters draw.
///
/// It starts with a headless renderer of its own, which makes no OpenGL call but still batches
/// and counts the draws (lastFrameStats), so tests see what a window would show. The app runner
/// hands it the runner's renderer (UseRenderer) and alone shows the frame: the module never
/// swaps buffers or writes screenshots. The viewport is always Application::screenWidth x
/// screenHeight; windowed, the runner keeps that equal to the framebuffer size. The module is
/// made on first use and removed by Application::Reset, which frees the meshes of its own
/// renderer (those uploaded to a handed renderer go with that renderer).
class RenderModule final : public EngineModule {
public:
  /// Called during a frame after the scene's draws, with the frame's parameters.
  using Submitter = std::function<void(Renderer&, const FrameParams&)>;

  /// The module, created and added to the application on first use.
  static RenderModule& Instance();
  /// The module if it exists.
  static RenderModule* Find();

  RenderModule();
  ~RenderModule() override;
  ModuleOrder order() const override { return ModuleOrder::Render; }
  void EndFrame() override;
  void Shutdown() override;

  /// Draws into `renderer` (initialised, not owned) from the next frame on; it must outlive its
  /// use, until UseOwnRenderer or Application::Reset. Meshes are uploaded again to it.
  void UseRenderer(Renderer& renderer);
  /// Back to the module's own headless renderer (the default).
  void UseOwnRenderer();
  /// True while drawing without OpenGL (the own renderer, or a headless one handed over).
  bool headless() const;

  /// The renderer the module draws into now.
  Renderer& renderer();
  /// The draws of the last rendered frame.
  const FrameStats& lastFrameStats() const;

  /// Adds a submitter; lower `order` runs first. Returns a token for RemoveSubmitter.
  int AddSubmitter(int order, Submitter submitter);
  void RemoveSubmitter(int token);

  /// One mesh per part of `model`, uploaded on first use (invalid for parts without triangles).
  /// The span stays valid until the renderer changes (UseRenderer, UseOwnRenderer, Reset).
  std::span<const MeshHandle> ModelMeshes(const Model& model);
  /// A mesh shared under `key`, built by `build` and uploaded on first use.
  MeshHandle SharedMesh(std::string_view key, const std::function<void(MeshData&)>& build);

private:
  friend class Renderable;
  friend class Camera;
  friend class SunLight;
  friend class VirtualFollowCamera;

  void Add(Renderable& renderable);
  void Remove(Renderable& renderable);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(SunLight& sun);
  void Remove(SunLight& sun);
  void Add(VirtualFollowCamera& camera);
  void Remove(VirtualFollowCamera& camera);
  const std::vector<Camera*>& cameras() const;
  const std::vector<VirtualFollowCamera*>& virtualCameras() const;
  const std::vector<SunLight*>& suns() const;

  void SwitchTo(Renderer* renderer);
  FrameParams FrameParamsFor(const Camera& camera) const;

  std::unique_ptr<RenderModuleState> state_;
};

}  // namespace engine
