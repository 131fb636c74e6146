#pragma once
#include <glm/glm.hpp>

#include <limits>
#include <vector>

#include "engine/scene/Object.hpp"

namespace engine {

class Collider;

/// Whether a query sees trigger colliders as well as solid ones.
enum class QueryTriggers { Collide, Ignore };

/// Where a ray met a collider.
struct RaycastHit {
  Ref<Collider> collider;
  /// On the collider's outline, at the ray origin's height.
  glm::vec3 point{0.0f};
  /// Outward from the collider in the ground plane (y is 0), unit length.
  glm::vec3 normal{0.0f};
  /// Metres from the origin along the ground plane.
  float distance = 0.0f;
};

/// Questions game code asks about the colliders around it ("which animals are within 3 m", "is a
/// fence between me and the gate"). They are answered in the ground plane, as the triggers are
/// (heights ignored), against every enabled collider as it stood at the last fixed step: a
/// collider enabled or moved since then is seen where the next step puts it.
class Physics {
public:
  /// Colliders whose outline meets the circle of `radius` metres around `center` (x, z), in the
  /// order they were enabled. A negative or non-finite radius or centre finds nothing.
  static std::vector<Ref<Collider>> OverlapSphere(glm::vec3 center, float radius,
                                                  QueryTriggers triggers = QueryTriggers::Collide);
  /// The first collider a ray from `origin` along `direction` (its x and z; y is ignored) meets
  /// within `maxDistance` metres; false, with `hit` untouched, when it meets none. A ray that
  /// starts inside a collider does not report that collider. A direction with no ground-plane
  /// part meets nothing.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace engine
