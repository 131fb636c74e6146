#pragma once
#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

/// Names a mesh uploaded to a Renderer. Valid for that renderer until its Shutdown; the default
/// handle names nothing.
struct MeshHandle {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  friend bool operator==(MeshHandle, MeshHandle) = default;
};

/// Names a texture uploaded to a Renderer, with the same lifetime as MeshHandle. The default
/// handle stands for plain white, so an untextured sprite is just its colour.
struct TextureHandle {
  std::uint32_t id = 0;
  bool valid() const { return id != 0; }
  friend bool operator==(TextureHandle, TextureHandle) = default;
};

/// Everything a frame needs besides its draws. 3D colours (clear, sun, ambient, fog, and mesh
/// vertex colours and tints) are linear RGB; the renderer converts them for display.
struct FrameParams {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  /// World position of the camera in metres (fog distance and back-to-front sorting).
  glm::vec3 cameraPosition{0.0f};
  /// Framebuffer size in pixels; UI sprites use this as their pixel space (y down).
  glm::ivec2 viewportSize{0};

  glm::vec3 clearColor{0.32f, 0.62f, 0.90f};
  /// Direction the sunlight travels (from the sun to the ground); need not be normalised.
  glm::vec3 sunDirection{-0.45f, -1.0f, -0.35f};
  glm::vec3 sunColor{1.0f, 0.90f, 0.76f};
  float sunIntensity = 0.9f;
  /// Hemispheric ambient: light from above takes the sky colour, from below the ground colour.
  glm::vec3 ambientSky{0.34f, 0.42f, 0.56f};
  glm::vec3 ambientGround{0.22f, 0.20f, 0.16f};
  /// Linear fog by distance from the camera, in metres; off when fogEnd <= fogStart.
  glm::vec3 fogColor{0.32f, 0.62f, 0.90f};
  float fogStart = 40.0f;
  float fogEnd = 120.0f;

  /// Shadows are cast inside a square of 2 * shadowExtent metres around shadowCenter (the
  /// camera's follow target); they fade out towards its border.
  glm::vec3 shadowCenter{0.0f};
  float shadowExtent = 25.0f;
  /// How much of the sunlight a shadow takes away, 0..1.
  float shadowStrength = 0.8f;
};

/// How a sprite reads its texture.
enum class SpriteMode : std::uint8_t {
  /// Texture colour times the sprite colour.
  Image,
  /// The texture's alpha (the red channel of a one-channel texture) is a signed distance field
  /// with the glyph edge at `sdf.edge`; drawn with a smooth edge, optional outline and shadow.
  SdfText,
};

/// Look of SDF text. Distances are in the field's own units (0..1 as stored in the texture).
struct SdfStyle {
  float edge = 0.5f;
  /// Outline drawn outside the edge, `outlineWidth` distance units wide; none when 0.
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// Drop shadow offset in screen pixels (y down); none when shadowColor.a is 0.
  glm::vec2 shadowOffset{0.0f};
  glm::vec4 shadowColor{0.0f};
  /// Blur of the shadow's edge, in distance units.
  float shadowSoftness = 0.1f;
};

/// One UI quad in pixel coordinates of the viewport (origin top-left, y down). UI colours and
/// textures are display colours, used as they are.
struct SpriteQuad {
  /// Top-left corner and size of the unrotated rectangle, in pixels.
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  /// Texture coordinates of the top-left and bottom-right corners (v down, like the pixels).
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  TextureHandle texture;
  glm::vec4 color{1.0f};
  /// Clockwise rotation in radians about the pivot (a fraction of the size from top-left).
  float rotation = 0.0f;
  glm::vec2 pivot{0.5f};
  /// Rounded corners with this radius in pixels (antialiased); square when 0.
  float cornerRadius = 0.0f;
  SpriteMode mode = SpriteMode::Image;
  SdfStyle sdf;
  /// When set, nothing is drawn outside clipRect (x, y, width, height in pixels).
  bool clip = false;
  glm::vec4 clipRect{0.0f};
};

/// What one frame cost. Draw calls count every pass; instances count meshes drawn in the lit and
/// unlit passes (shadow casters are not counted twice); triangles count every pass.
struct FrameStats {
  int drawCalls = 0;
  int instances = 0;
  long long triangles = 0;
  int shadowDrawCalls = 0;
  int litDrawCalls = 0;
  int unlitDrawCalls = 0;
  int uiDrawCalls = 0;
};

/// A run of consecutive UI sprites drawn with one texture in one draw call.
struct SpriteBatch {
  TextureHandle texture;
  int firstSprite = 0;
  int spriteCount = 0;
};

}  // namespace engine
