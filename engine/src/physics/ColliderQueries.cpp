#include "physics/ColliderQueries.hpp"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cstdint>

#include "engine/physics/Collider.hpp"

namespace engine {
namespace {

int SlotOf(const b2DynamicTree& tree, int proxy) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(tree.GetUserData(proxy)));
}

bool Seen(const ColliderRecord& r, QueryTriggers triggers) {
  return r.collider && r.hasShape && !(r.trigger && triggers == QueryTriggers::Ignore);
}

/// Gathers the colliders of one tree meeting a circle.
struct CircleSearch {
  const PhysicsRecords& records;
  const b2DynamicTree& tree;
  QueryTriggers triggers;
  b2CircleShape circle;
  b2Transform at;
  std::vector<int>& found;

  bool QueryCallback(int proxy) {
    const int slot = SlotOf(tree, proxy);
    const ColliderRecord& r = records.colliders[static_cast<std::size_t>(slot)];
    if (Seen(r, triggers) && b2TestOverlap(&circle, 0, &r.geometry.shape(), 0, at, r.geometry.xf))
      found.push_back(slot);
    return true;
  }
};

/// Follows a ray through one tree, shortening it at each nearer hit.
struct RaySearch {
  const PhysicsRecords& records;
  const b2DynamicTree& tree;
  QueryTriggers triggers;
  int slot = -1;
  float fraction = 1.0f;
  b2Vec2 normal{0.0f, 0.0f};

  float RayCastCallback(const b2RayCastInput& input, int proxy) {
    const int s = SlotOf(tree, proxy);
    const ColliderRecord& r = records.colliders[static_cast<std::size_t>(s)];
    if (!Seen(r, triggers)) return input.maxFraction;
    b2RayCastOutput out;
    if (!r.geometry.shape().RayCast(&out, input, r.geometry.xf, 0)) return input.maxFraction;
    // Equal fractions go to the collider enabled first, whatever the tree's order.
    const bool nearer = slot < 0 || out.fraction < fraction ||
                        (out.fraction == fraction && ColliderQueries::EnableOrder(r) < RegistrationOf(slot));
    if (nearer) {
      slot = s;
      fraction = out.fraction;
      normal = out.normal;
    }
    return fraction;
  }
  std::uint64_t RegistrationOf(int s) const {
    return ColliderQueries::EnableOrder(records.colliders[static_cast<std::size_t>(s)]);
  }
};

}  // namespace

std::uint64_t ColliderQueries::EnableOrder(const ColliderRecord& record) {
  return record.collider->registration_;
}

std::vector<int> ColliderQueries::Circle(b2Vec2 center, float radius, QueryTriggers triggers) const {
  std::vector<int> found;
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(center, 0.0f);
  b2AABB box;
  box.lowerBound = center - b2Vec2(radius, radius);
  box.upperBound = center + b2Vec2(radius, radius);
  for (int t = 0; t < TriggerOverlaps::kTreeCount; ++t) {
    CircleSearch search{records_, overlaps_.tree(t), triggers, circle, at, found};
    overlaps_.tree(t).Query(&search, box);
  }
  const auto& cs = records_.colliders;
  std::sort(found.begin(), found.end(), [&](int x, int y) {
    return EnableOrder(cs[static_cast<std::size_t>(x)]) < EnableOrder(cs[static_cast<std::size_t>(y)]);
  });
  return found;
}

int ColliderQueries::Ray(b2Vec2 from, b2Vec2 direction, float length, QueryTriggers triggers,
                         b2Vec2& normal, float& distance) const {
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = from + length * direction;
  input.maxFraction = 1.0f;
  int slot = -1;
  float fraction = 1.0f;
  for (int t = 0; t < TriggerOverlaps::kTreeCount; ++t) {
    RaySearch search{records_, overlaps_.tree(t), triggers};
    search.fraction = fraction;
    search.slot = slot;
    overlaps_.tree(t).RayCast(&search, input);
    if (search.slot != slot) {
      slot = search.slot;
      fraction = search.fraction;
      normal = search.normal;
    }
    input.maxFraction = fraction;
  }
  distance = fraction * length;
  return slot;
}

}  // namespace engine
