#pragma once
#include "engine/render/MeshData.hpp"
#include "engine/render/RenderTypes.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GlBackend;

inline constexpr int kShadowMapSize = 2048;

/// Per-instance data as the vertex shaders read it (locations 3..7).
struct InstanceData {
  glm::mat4 world;
  glm::vec4 tint;
};

/// One UI vertex; every sprite is four of them with the same style fields.
struct UiVertex {
  glm::vec2 position;  // pixels, y down
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec4 clip;        // x0, y0, x1, y1 in pixels
  glm::vec4 local;       // offset from the rectangle's centre and its half size, in pixels
  glm::vec4 style;       // mode, corner radius, sdf edge, outline width
  glm::vec4 outlineColor;
  glm::vec4 shadowColor;
  glm::vec4 shadowParams;  // uv offset of the shadow, its softness
};

/// Six planes (xyz normal pointing inwards, w distance) of a view volume.
struct ViewVolume {
  std::array<glm::vec4, 6> planes{};

  static ViewVolume FromMatrix(const glm::mat4& viewProjection);
  bool Overlaps(const glm::vec3& centre, float radius) const {
    for (const auto& p : planes)
      if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
    return true;
  }
};

struct MeshRecord {
  MeshData cpu;
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
  int triangles = 0;
  // This frame's instances; cleared (keeping capacity) at the end of every frame.
  std::vector<InstanceData> lit;
  std::vector<InstanceData> shadow;
  std::vector<InstanceData> unlit;
  std::vector<float> unlitDistance;
};

struct TextureRecord {
  int width = 0;
  int height = 0;
  int channels = 0;
};

/// A run of instances of one mesh (index into RendererState::meshes) drawn by one call.
struct InstanceBatch {
  std::uint32_t mesh = 0;
  const InstanceData* instances = nullptr;
  std::uint32_t count = 0;
};

/// Everything the GL backend needs to draw a frame, in drawing order within each pass.
struct FrameDraws {
  FrameParams params;
  glm::mat4 viewProjection{1.0f};
  glm::mat4 lightViewProjection{1.0f};
  glm::vec3 sunTowards{0.0f, 1.0f, 0.0f};
  float shadowTexelMetres = 0.0f;
  std::vector<InstanceBatch> shadow;
  std::vector<InstanceBatch> lit;
  std::vector<InstanceBatch> unlit;
  std::vector<Vertex> lineVertices;
  std::vector<std::uint32_t> lineIndices;
  std::vector<UiVertex> uiVertices;
  std::vector<SpriteBatch> uiBatches;
};

struct RendererState {
  RendererState();
  ~RendererState();

  bool initialized = false;
  bool headless = true;
  std::unique_ptr<GlBackend> gl;
  std::vector<MeshRecord> meshes;
  std::vector<TextureRecord> textures;

  bool inFrame = false;
  bool reportedOutsideFrame = false;
  bool frameRendered = false;
  ViewVolume cameraVolume;
  ViewVolume shadowVolume;
  FrameDraws frame;
  std::vector<std::uint32_t> litOrder;
  std::vector<std::uint32_t> shadowOrder;
  std::vector<std::uint32_t> unlitOrder;
  std::vector<InstanceData> unlitSorted;
  int unknownMeshDraws = 0;
  int unknownTextureDraws = 0;
  FrameStats stats;
  std::vector<SpriteBatch> lastBatches;
};

}  // namespace engine
