/*
 * Turns scene components into the flat geometry a navmesh bake reads. AppendWalkable takes a
 * walkable's triangles to world space, checks them and adds them to a NavBuildInput, while
 * FootprintOf works out an obstacle's outline and bounds. Both drop heights, so x and z alone
 * decide what is walkable or carved. ObstacleShapeKey holds what an outline is worked out from,
 * and FootprintMoved compares two finished outlines.
 */
#include "nav/NavFootprint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
namespace {

// Below this a triangle has no usable area (and Recast would divide by its zero normal).
constexpr float kMinTriangleArea = 1e-6f;
// Voxels are marked by their centres: half a voxel of growth makes every footprint cover one.
constexpr float kFootprintGrowth = NavMesh::kCellSize * 0.5f;
constexpr int kCylinderSides = 12;
constexpr float kMoveTolerance = 0.02f;

float Area2D(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Half the cross product of the two edges leaving a, in x and z: (0,0), (2,0), (0,3) gives 0.5 *
  // |2*3 - 0*0| = 3. An upright triangle gives 0 however tall it is.
  return 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
}

void AddVertex(NavBuildInput& input, glm::vec3 p) {
  input.vertices.insert(input.vertices.end(), {p.x, 0.0f, p.z});
}

ObstacleFootprint MakeFootprint(std::vector<glm::vec2> corners) {
  ObstacleFootprint f;
  f.min = f.max = corners.front();
  for (glm::vec2 c : corners) {
    f.min = glm::min(f.min, c);
    f.max = glm::max(f.max, c);
  }
  f.corners = std::move(corners);
  return f;
}

// An obstacle scaled to nothing carves nothing; a non-finite scale is a fault.
ObstacleFootprint NoFootprint(const Transform& t, std::string& problem) {
  // The footprint is empty either way, so `problem` is what tells a plain zero scale from a fault.
  if (Finite(t.lossyScale()))
    problem.clear();
  else
    problem = "its transform has a non-finite scale";
  return {};
}

}  // namespace

bool AppendWalkable(const NavWalkable& walkable, NavBuildInput& input) {
  const Transform& t = walkable.transform();
  std::vector<glm::vec3> points;
  if (walkable.triangles.empty()) {
    const glm::vec2 h = walkable.size * 0.5f;
    const std::array<glm::vec3, 4> quad{glm::vec3(-h.x, 0, -h.y), glm::vec3(h.x, 0, -h.y),
                                        glm::vec3(h.x, 0, h.y), glm::vec3(-h.x, 0, h.y)};
    for (int i : {0, 1, 2, 0, 2, 3}) points.push_back(t.TransformPoint(quad[i]));
  } else {
    if (walkable.triangles.size() % 3 != 0) {
      Debug::LogError("NavWalkable on '{}': {} triangle points is not a whole number of triangles; "
                      "the walkable is left out of the navmesh",
                      walkable.name(), walkable.triangles.size());
      return false;
    }
    for (glm::vec3 p : walkable.triangles) points.push_back(t.TransformPoint(p));
  }
  for (std::size_t i = 0; i < points.size(); i += 3) {
    const bool finite = Finite(points[i]) && Finite(points[i + 1]) && Finite(points[i + 2]);
    // The negated >= also rejects an area that came out as NaN. Checking the whole list before the
    // first append leaves `input` untouched when a walkable is rejected.
    if (!finite || !(Area2D(points[i], points[i + 1], points[i + 2]) >= kMinTriangleArea)) {
      Debug::LogError("NavWalkable on '{}': triangle {} {}; the walkable is left out of the navmesh",
                      walkable.name(), i / 3,
                      finite ? "has no area in the ground plane" : "has a non-finite corner");
      return false;
    }
  }
  // Triangles share no vertices, so indices simply run on: after one quad (6 points) the next
  // walkable starts at base 6.
  const int base = static_cast<int>(input.vertices.size() / 3);
  // The bounds start at zero; without this reset, ground far from the world origin would have
  // bounds stretched to reach it. It must run before the loop adds triangles, which makes
  // hasGround() true.
  if (!input.hasGround()) input.min = input.max = glm::vec2(points[0].x, points[0].z);
  for (std::size_t i = 0; i < points.size(); ++i) {
    AddVertex(input, points[i]);
    input.triangles.push_back(base + static_cast<int>(i));
    input.min = glm::min(input.min, glm::vec2(points[i].x, points[i].z));
    input.max = glm::max(input.max, glm::vec2(points[i].x, points[i].z));
  }
  return true;
}

ObstacleShapeKey ObstacleShapeKey::Of(const NavObstacle& obstacle) {
  return {obstacle.transform().localToWorldMatrix(), obstacle.shape, obstacle.center, obstacle.size,
          obstacle.radius};
}

ObstacleFootprint FootprintOf(const NavObstacle& obstacle, std::string& problem) {
  const Transform& t = obstacle.transform();
  std::vector<glm::vec2> corners;
  if (obstacle.shape == NavObstacleShape::Box) {
    if (!(obstacle.size.x > 0.0f) || !(obstacle.size.z > 0.0f) || !Finite(obstacle.size)) {
      problem = "a box obstacle needs a positive, finite size in x and z";
      return {};
    }
    // A pen growing out of the ground starts at scale zero: nothing to carve yet.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The negated tests send a NaN scale here too, and keep the divisions below away from zero.
    if (!(scale.x > 0.0f) || !(scale.z > 0.0f)) return NoFootprint(t, problem);
    // Grown in the ground plane by a fixed margin whatever the object's scale.
    const float hx = obstacle.size.x * 0.5f + kFootprintGrowth / scale.x;
    // Dividing by the scale cancels the multiplication in TransformPoint: size 3 at scale 2 with
    // growth g gives a local half of 1.5 + g/2, which is 3 + g in the world.
    const float hz = obstacle.size.z * 0.5f + kFootprintGrowth / scale.z;
    for (glm::vec2 c : {glm::vec2(-hx, -hz), glm::vec2(hx, -hz), glm::vec2(hx, hz), glm::vec2(-hx, hz)}) {
      const glm::vec3 p = t.TransformPoint(obstacle.center + glm::vec3(c.x, 0.0f, c.y));
      corners.emplace_back(p.x, p.z);
    }
  } else {
    if (!(obstacle.radius > 0.0f) || !std::isfinite(obstacle.radius)) {
      problem = "a cylinder obstacle needs a positive, finite radius";
      return {};
    }
    const glm::vec3 scale = glm::abs(t.lossyScale());
    if (!(std::max(scale.x, scale.z) > 0.0f)) return NoFootprint(t, problem);
    const glm::vec3 centre = t.TransformPoint(obstacle.center);
    // The polygon's edges touch the circle, so the whole disc is carved.
    const float r = (obstacle.radius * std::max(scale.x, scale.z) + kFootprintGrowth) /
                    std::cos(std::numbers::pi_v<float> / kCylinderSides);
    // Corners sit every 30 degrees from the world's +x, so turning the object does not turn the
    // polygon. For a grown radius of 1, they lie at 1 / cos(15 degrees) = 1.035 and the edge
    // midpoints at 1.
    for (int i = 0; i < kCylinderSides; ++i) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCylinderSides;
      corners.emplace_back(centre.x + r * std::cos(a), centre.z + r * std::sin(a));
    }
  }
  for (glm::vec2 c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
      problem = "its transform gives a non-finite footprint";
      return {};
    }
  }
  problem.clear();
  return MakeFootprint(std::move(corners));
}

// Corners are paired by their place in the list, which FootprintOf fills in a fixed order. A
// square box turned by 90 degrees therefore counts as moved, though it covers the same ground; two
// empty footprints do not.
bool FootprintMoved(const ObstacleFootprint& a, const ObstacleFootprint& b) {
  if (a.corners.size() != b.corners.size()) return true;
  for (std::size_t i = 0; i < a.corners.size(); ++i)
    if (glm::distance(a.corners[i], b.corners[i]) > kMoveTolerance) return true;
  return false;
}

}  // namespace engine
