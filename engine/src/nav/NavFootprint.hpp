#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/nav/NavObstacle.hpp"
#include "nav/NavBuildInput.hpp"

namespace engine {

class NavWalkable;

/// Everything an obstacle's footprint is worked out from: while it stays the same, so does the
/// footprint, and a park full of fences that stand still costs one comparison each per step.
struct ObstacleShapeKey {
  glm::mat4 pose{1.0f};
  NavObstacleShape shape = NavObstacleShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  float radius = 0.0f;

  static ObstacleShapeKey Of(const NavObstacle& obstacle);
  bool operator==(const ObstacleShapeKey&) const = default;
};

/// Adds the walkable's ground triangles to `input`. A walkable with a non-finite, degenerate or
/// incomplete shape adds nothing: the reason is logged as an error naming its object.
bool AppendWalkable(const NavWalkable& walkable, NavBuildInput& input);

/// The obstacle's current footprint, slightly grown so that even a fence thinner than a voxel
/// carves. Empty, with `problem` describing why, when its shape is unusable.
ObstacleFootprint FootprintOf(const NavObstacle& obstacle, std::string& problem);

/// True when the two footprints differ by more than a few centimetres anywhere.
bool FootprintMoved(const ObstacleFootprint& a, const ObstacleFootprint& b);

}  // namespace engine
