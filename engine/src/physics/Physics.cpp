/*
 * Answers overlap and ray queries by flattening the world onto the xz plane and asking the physics
 * module. Both look the module up without creating it, check their input, run a query that yields
 * slots, and turn those into colliders. With no module or unusable input they find nothing.
 */
#include "engine/physics/Physics.hpp"

#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

#include "core/Finite.hpp"
#include "physics/ColliderQueries.hpp"
#include "physics/PhysicsModule.hpp"

namespace engine {
namespace {

// The parks are a few hundred metres across; a longer ray would only cost precision.
constexpr float kLongestRay = 1000.0f;

bool FinitePlanar(glm::vec3 v) { return Finite(glm::vec2(v.x, v.z)); }

}  // namespace

std::vector<Ref<Collider>> Physics::OverlapSphere(glm::vec3 center, float radius,
                                                  QueryTriggers triggers) {
  std::vector<Ref<Collider>> out;
  const PhysicsModule* m = PhysicsModule::Find();
  if (!m || !(radius >= 0.0f) || !Finite(radius) || !FinitePlanar(center)) return out;
  for (int slot : m->Queries().Circle({center.x, center.z}, radius, triggers))
    out.emplace_back(m->ColliderAt(slot));
  return out;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      QueryTriggers triggers) {
  const PhysicsModule* m = PhysicsModule::Find();
  b2Vec2 along(direction.x, direction.z);
  const float length = std::min(maxDistance, kLongestRay);
  // A NaN maxDistance comes through std::min and fails `length > 0`. A vertical direction has no
  // planar part, so it normalises to zero and counts as a miss.
  if (!m || !FinitePlanar(origin) || !FinitePlanar(direction) || !(length > 0.0f) || along.Normalize() == 0.0f)
    return false;
  b2Vec2 normal;
  float distance = 0.0f;
  const int slot = m->Queries().Ray({origin.x, origin.z}, along, length, triggers, normal, distance);
  if (slot < 0) return false;
  hit.collider = m->ColliderAt(slot);
  hit.distance = distance;
  // Height stays the origin's: from (0, 2, 0) along (3, 0, 4), normalised to (0.6, 0.8), a hit at
  // distance 10 gives (6, 2, 8).
  hit.point = {origin.x + along.x * distance, origin.y, origin.z + along.y * distance};
  hit.normal = {normal.x, 0.0f, normal.y};
  return true;
}

}  // namespace engine
