#pragma once
#include <glm/glm.hpp>

#include <utility>

#include "engine/scene/Component.hpp"
#include "engine/scene/FieldTraits.hpp"

namespace engine {

enum class NavObstacleShape { Box, Cylinder };

template <>
struct EnumNames<NavObstacleShape> {
  static constexpr std::pair<NavObstacleShape, const char*> values[] = {
      {NavObstacleShape::Box, "Box"}, {NavObstacleShape::Cylinder, "Cylinder"}};
};

/// Carves its footprint out of the navmesh while it is enabled and active (fences, desks, a pen
/// that grows out of the ground). Agents keep their radius away from it. Activating,
/// deactivating, destroying or moving it updates the affected navmesh tiles at the next fixed
/// step, before agents move.
class NavObstacle : public Behaviour {
public:
  NavObstacleShape shape = NavObstacleShape::Box;
  /// Footprint centre in the object's local space (y is ignored).
  glm::vec3 center{0.0f};
  /// Box: width (x) and depth (z) in local units, turned and scaled with the object; y ignored.
  glm::vec3 size{1.0f};
  /// Cylinder: radius in local units (scaled by the larger of the object's x and z scale).
  float radius = 0.5f;

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("shape", &NavObstacle::shape)("center", &NavObstacle::center)("size", &NavObstacle::size)(
        "radius", &NavObstacle::radius);
  }
};

}  // namespace engine
