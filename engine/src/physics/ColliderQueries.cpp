#include "physics/ColliderQueries.hpp"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <utility>

#include "engine/physics/Collider.hpp"

namespace engine {
namespace {

bool Seen(const ColliderRecord& r, QueryTriggers triggers) {
  return r.collider && r.hasShape && !(r.trigger && triggers == QueryTriggers::Ignore);
}

/// Whether the segment from p1 to p1 + maxFraction (p2 - p1) meets the box, starting inside it
/// included.
bool SegmentMeets(const b2AABB& box, const b2RayCastInput& ray) {
  float enter = 0.0f, leave = ray.maxFraction;
  const b2Vec2 d = ray.p2 - ray.p1;
  for (int axis = 0; axis < 2; ++axis) {
    const float p = axis == 0 ? ray.p1.x : ray.p1.y;
    const float lo = axis == 0 ? box.lowerBound.x : box.lowerBound.y;
    const float hi = axis == 0 ? box.upperBound.x : box.upperBound.y;
    const float step = axis == 0 ? d.x : d.y;
    if (step == 0.0f) {
      if (p < lo || p > hi) return false;
      continue;
    }
    float t1 = (lo - p) / step, t2 = (hi - p) / step;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

std::vector<int> ColliderQueries::Circle(b2Vec2 center, float radius, QueryTriggers triggers) const {
  std::vector<int> found;
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform at;
  at.Set(center, 0.0f);
  b2AABB box;
  box.lowerBound = center - b2Vec2(radius, radius);
  box.upperBound = center + b2Vec2(radius, radius);
  const auto& cs = records_.colliders;
  overlaps_.Query(box, [&](int slot) {
    const ColliderRecord& r = cs[static_cast<std::size_t>(slot)];
    if (!Seen(r, triggers)) return;
    const OverlapGeometry g(r.shape);
    if (b2TestOverlap(&circle, 0, &g.shape(), 0, at, g.xf)) found.push_back(slot);
  });
  std::sort(found.begin(), found.end(), [&](int x, int y) {
    return cs[static_cast<std::size_t>(x)].registration < cs[static_cast<std::size_t>(y)].registration;
  });
  return found;
}

// Rays are rare next to the trigger step, so they look at every collider rather than keep a
// structure of their own up to date; the box test turns most away.
int ColliderQueries::Ray(b2Vec2 from, b2Vec2 direction, float length, QueryTriggers triggers,
                         b2Vec2& normal, float& distance) const {
  b2RayCastInput input;
  input.p1 = from;
  input.p2 = from + length * direction;
  input.maxFraction = 1.0f;
  int slot = -1;
  const auto& cs = records_.colliders;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const ColliderRecord& r = cs[i];
    b2RayCastOutput out;
    if (!Seen(r, triggers) || !SegmentMeets(r.bounds, input)) continue;
    const OverlapGeometry g(r.shape);
    if (!g.shape().RayCast(&out, input, g.xf, 0)) continue;
    // Equal distances go to the collider enabled first.
    if (slot >= 0 && out.fraction == input.maxFraction &&
        cs[static_cast<std::size_t>(slot)].registration < r.registration)
      continue;
    slot = static_cast<int>(i);
    input.maxFraction = out.fraction;
    normal = out.normal;
  }
  distance = input.maxFraction * length;
  return slot;
}

}  // namespace engine
