#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// A convex footprint carved out of the navmesh, in the ground plane (x, z).
struct ObstacleFootprint {
  std::vector<glm::vec2> corners;
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  bool empty() const { return corners.empty(); }
};

/// Everything a bake reads: walkable triangles (world space, y = 0) and obstacle footprints.
struct NavBuildInput {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices each
  glm::vec2 min{0.0f};          // bounds of the triangles in x, z
  glm::vec2 max{0.0f};
  std::vector<const ObstacleFootprint*> obstacles;

  bool hasGround() const { return !triangles.empty(); }
};

}  // namespace engine
