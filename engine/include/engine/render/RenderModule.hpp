#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {

class Camera;
struct Model;
class Renderable;
class Renderer;
class SunLight;
class VirtualFollowCamera;
class Window;
struct MeshData;
struct RenderModuleState;

/// Rendering's part of the frame loop. At the end of every frame (after LateUpdate and the
/// end-of-frame destruction) it draws the loaded scenes through Camera::main(): it gathers the
/// camera, the sun and the fog into the frame parameters, submits every active Renderable, then
/// the extra submitters (UI), and ends the renderer's frame. Without a camera only the
/// submitters draw.
///
/// It starts headless: the renderer makes no OpenGL call but still batches and counts the draws
/// (lastFrameStats), so tests see what a window would show. The viewport is always
/// Application::screenWidth x screenHeight; windowed, the application keeps that equal to the
/// framebuffer size. The module is made on first use and removed by Application::Reset, which
/// frees every uploaded mesh.
class RenderModule final : public EngineModule {
public:
  static constexpr int kOrder = 1000;
  /// Called during a frame after the scene's draws, with the frame's parameters.
  using Submitter = std::function<void(Renderer&, const FrameParams&)>;

  /// The module, created and added to the application on first use.
  static RenderModule& Instance();
  /// The module if it exists.
  static RenderModule* Find();

  RenderModule();
  ~RenderModule() override;
  int order() const override { return kOrder; }
  void EndFrame() override;
  void Shutdown() override;

  /// Draws into `window` from the next frame on and swaps its buffers after each frame. Its
  /// context must be current; the window must stay open until UseHeadless, Application::Reset
  /// or the end of the program. On failure (logged) the module stays headless and returns false.
  /// Meshes are uploaded again to the new renderer.
  bool UseWindow(Window& window);
  /// Back to drawing without a window (the default).
  void UseHeadless();
  bool headless() const;

  /// Writes the next rendered frame to `png` (windowed only; headless the renderer refuses it
  /// with an error).
  void RequestScreenshot(std::filesystem::path png);

  Renderer& renderer();
  /// The draws of the last rendered frame.
  const FrameStats& lastFrameStats() const;

  /// Adds a submitter; lower `order` runs first. Returns a token for RemoveSubmitter.
  int AddSubmitter(int order, Submitter submitter);
  void RemoveSubmitter(int token);

  /// One mesh per part of `model`, uploaded on first use (invalid for parts without triangles).
  /// The span stays valid until the renderer changes (UseWindow, UseHeadless, Reset).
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

  void Reinitialise(Window* window);
  FrameParams FrameParamsFor(const Camera& camera) const;

  std::unique_ptr<RenderModuleState> state_;
};

}  // namespace engine
