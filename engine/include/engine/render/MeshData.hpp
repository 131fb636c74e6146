#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One vertex of a flat-shaded, vertex-coloured low-poly mesh. Units are metres; colours are
/// linear RGBA in 0..1.
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
};

/// Triangle list geometry kept on the CPU; the renderer uploads it once.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace engine
