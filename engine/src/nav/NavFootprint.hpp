#pragma once
#include <string>

#include "nav/NavBuildInput.hpp"

namespace engine {

class NavWalkable;
class NavObstacle;

/// Adds the walkable's ground triangles to `input`. A walkable with a non-finite, degenerate or
/// incomplete shape adds nothing: the reason is logged as an error naming its object.
bool AppendWalkable(const NavWalkable& walkable, NavBuildInput& input);

/// The obstacle's current footprint, slightly grown so that even a fence thinner than a voxel
/// carves. Empty, with `problem` describing why, when its shape is unusable.
ObstacleFootprint FootprintOf(const NavObstacle& obstacle, std::string& problem);

/// True when the two footprints differ by more than a few centimetres anywhere.
bool FootprintMoved(const ObstacleFootprint& a, const ObstacleFootprint& b);

}  // namespace engine
