#pragma once
#include <box2d/b2_math.h>

#include <vector>

#include "engine/physics/Physics.hpp"
#include "physics/PhysicsRecords.hpp"
#include "physics/TriggerOverlaps.hpp"

namespace engine {

/// Answers Physics' queries from the colliders placed at the last step. Answers are in the order
/// the colliders were enabled, whatever the broadphase's layout.
class ColliderQueries {
public:
  ColliderQueries(const PhysicsRecords& records, const TriggerOverlaps& overlaps)
      : records_(records), overlaps_(overlaps) {}

  /// Slots of the colliders meeting the circle, in registration order.
  std::vector<int> Circle(b2Vec2 center, float radius, QueryTriggers triggers) const;
  /// The nearest collider a ray from `from` along unit `direction` meets within `length`; its
  /// slot, or -1.
  int Ray(b2Vec2 from, b2Vec2 direction, float length, QueryTriggers triggers, b2Vec2& normal,
          float& distance) const;

private:
  const PhysicsRecords& records_;
  const TriggerOverlaps& overlaps_;
};

}  // namespace engine
