#pragma once
#include "engine/render/DashedLine.hpp"
#include "engine/render/MeshData.hpp"
#include "engine/render/RenderTypes.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

struct RendererState;

/// Draws the frame: a shadow pass, lit vertex-coloured meshes (sun, shadow, hemispheric
/// ambient, fog), unlit blended meshes and ground lines, then UI sprites and SDF text.
///
/// Draws are collected between BeginFrame and EndFrame and batched: every mesh is drawn with one
/// instanced draw call per pass, whatever the number of instances; meshes outside the camera's
/// view (or, for shadows, outside the shadow area) are dropped at submission.
///
/// Headless, the renderer makes no OpenGL call at all but does everything else (uploads are kept,
/// draws batched and counted), so tests and benchmarks see the same batches and FrameStats a
/// window would.
class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Windowed, the OpenGL 3.3 context must be current (Window::Open makes it so). Returns false
  /// with a log line when it is not or when GL objects cannot be made. A shader that fails to
  /// build is logged with its compiler log and its pass is skipped; Init still succeeds.
  bool Init(bool headless);
  /// Frees every mesh and texture; handles become invalid. Windowed, needs the same context.
  void Shutdown();
  bool initialized() const;
  bool headless() const;

  /// Uploads a mesh once; the renderer keeps a CPU copy (bounds, headless use). Returns an
  /// invalid handle, with an error logged, for an empty mesh or out-of-range indices.
  MeshHandle UploadMesh(const MeshData& mesh);
  /// The CPU copy of an uploaded mesh, or null for a handle this renderer does not know.
  const MeshData* FindMesh(MeshHandle mesh) const;
  /// `pixels` holds width * height * channels bytes, rows top to bottom; 1 channel is read as
  /// alpha over white (glyph fields, masks), 2 as grey + alpha, 3 as RGB, 4 as RGBA. The caller
  /// keeps ownership of `pixels`; headless, they may be null (only the size is kept). Returns an
  /// invalid handle, with an error logged, on bad input.
  TextureHandle UploadTexture(int width, int height, int channels, const std::uint8_t* pixels,
                              bool linearFilter);

  /// Starts collecting a frame. Draws outside BeginFrame/EndFrame are refused with an error.
  void BeginFrame(const FrameParams& params);
  /// A lit, opaque mesh. `world` maps mesh metres to world metres (any affine matrix, mirrored
  /// ones included); `tint` multiplies the vertex colours (its alpha is ignored). Both faces of
  /// every triangle are drawn, lit by the normals as authored, so winding does not matter.
  void DrawMesh(MeshHandle mesh, const glm::mat4& world, const glm::vec4& tint = glm::vec4(1.0f),
                bool castShadows = true);
  /// An unlit mesh in `color` times its vertex colours, alpha blended without depth writes and
  /// drawn after all lit meshes, far to near (ground markers, particles).
  void DrawUnlit(MeshHandle mesh, const glm::mat4& world, const glm::vec4& color);
  /// A solid ground line `width` metres wide, in linear RGBA.
  void DrawLine(const glm::vec3& start, const glm::vec3& end, float width, const glm::vec4& color);
  void DrawDashedLine(const DashedLine& line);
  /// UI sprites are drawn last, over everything, in the order they were submitted.
  void DrawSprite(const SpriteQuad& sprite);
  /// Renders the frame (windowed) and returns what it cost. Windowed, the frame is in the back
  /// buffer afterwards: take a Screenshot, then swap.
  FrameStats EndFrame();

  /// What the last EndFrame drew.
  const FrameStats& lastFrameStats() const;
  /// The UI batches of the last EndFrame, in drawing order.
  const std::vector<SpriteBatch>& lastSpriteBatches() const;

  /// Writes the last rendered frame as a PNG (call after EndFrame, before swapping buffers).
  /// Returns false, with a log line, when headless, before any frame, when `png` names anything
  /// but a regular file (a link, a device, a FIFO, a folder), or when the file cannot be written.
  bool Screenshot(const std::filesystem::path& png);

private:
  std::unique_ptr<RendererState> state_;
};

}  // namespace engine
