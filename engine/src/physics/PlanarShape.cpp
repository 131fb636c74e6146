/*
 * Turns 3D colliders into flat shapes on the xz plane, where world z serves as the plane's y.
 * InputsOf gathers what a shape depends on so that callers can tell whether it is out of date, and
 * Compute produces a box or circle, or a message saying why there is none. Bounds and
 * OverlapGeometry then derive an enclosing box and Box2D test shapes from the result.
 */
#include "physics/PlanarShape.hpp"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "core/Finite.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

// The sign is turned because a positive yaw runs clockwise in the plane: a yaw of 90 degrees takes
// forward to (1, 0, 0), giving -pi/2. The right axis, then at (0, 0, -1), gives the same angle.
float PlaneAngle(const glm::quat& rotation) {
  const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  if (std::abs(f.x) + std::abs(f.z) > 1e-6f) return -std::atan2(f.x, f.z);
  // Facing straight up or down: the right axis still carries the yaw.
  const glm::vec3 r = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return -std::atan2(-r.z, r.x);
}

Pose2 ReadPose(const Transform& transform) {
  const glm::vec3 p = transform.position();
  return {{p.x, p.z}, PlaneAngle(transform.rotation())};
}

b2AABB PlanarShape::Bounds() const {
  b2AABB box;
  b2Vec2 extent(radius, radius);
  if (kind == Kind::Box) {
    const float c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    // Half extents (2, 1) turned by 90 degrees have cosine 0 and sine 1, which gives an extent of
    // (1, 2).
    extent.Set(c * half.x + s * half.y, s * half.x + c * half.y);
  }
  box.lowerBound = center - extent;
  box.upperBound = center + extent;
  return box;
}

OverlapGeometry::OverlapGeometry(const PlanarShape& shape) {
  isBox = shape.kind == PlanarShape::Kind::Box;
  xf.p = shape.center;
  if (isBox) {
    xf.q.Set(shape.angle);
    box.SetAsBox(shape.half.x, shape.half.y);
    box.m_radius = 0.0f;  // the skin Box2D adds for solid contacts has no place in overlap tests
  } else {
    xf.q.SetIdentity();  // circles carry no angle: spare the sine and cosine
    circle.m_p.SetZero();
    circle.m_radius = shape.radius;
  }
}

// The pose is represented by its change counts, while centre and size are copied. A sphere or
// capsule puts its radius in `size.x`.
ShapeInputs ColliderGeometry::InputsOf(const Collider& collider, std::uint64_t poseChanges,
                                       std::uint64_t parentChanges) {
  ShapeInputs in;
  in.poseChanges = poseChanges;
  in.parentChanges = parentChanges;
  in.center = collider.center;
  switch (collider.kind_) {
    case Collider::Kind::Box: in.size = static_cast<const BoxCollider&>(collider).size; break;
    case Collider::Kind::Sphere: in.size.x = static_cast<const SphereCollider&>(collider).radius; break;
    case Collider::Kind::Capsule: in.size.x = static_cast<const CapsuleCollider&>(collider).radius; break;
  }
  return in;
}

// `atRoot` may be true only for a transform without a parent, whose local pose is its world pose.
// On false, `out` may already hold the new centre beside older fields.
bool ColliderGeometry::Compute(const Collider& collider, const Transform& t, bool atRoot,
                               PlanarShape& out, std::string& problem) {
  const auto rotation = [&] { return atRoot ? t.localRotation() : t.rotation(); };
  const glm::vec3 signedScale = atRoot ? t.localScale() : t.lossyScale();
  // std::abs clears the sign bits; glm::abs branches on each component.
  const glm::vec3 scale(std::abs(signedScale.x), std::abs(signedScale.y), std::abs(signedScale.z));
  // Most colliders sit at their object's origin: spare those the rotation.
  glm::vec3 c = atRoot ? t.localPosition() : t.position();
  // The offset keeps the scale's sign while sizes use its magnitude: at x scale -2, a centre x of
  // 1 moves by -2 before rotation, and a size of 3 still has half extent 3.
  if (collider.center != glm::vec3(0.0f)) c += rotation() * (signedScale * collider.center);
  out.center.Set(c.x, c.z);
  if (!Finite(c.x) || !Finite(c.z)) {
    problem = fmt::format("its centre ({}, {}) is not finite", c.x, c.z);
    return false;
  }
  if (collider.kind_ == Collider::Kind::Box) {
    const glm::vec3 size = static_cast<const BoxCollider&>(collider).size;
    const float hx = 0.5f * size.x * scale.x, hz = 0.5f * size.z * scale.z;
    // Box2D cannot build a box thinner than its contact slop; refuse before it asserts.
    if (!(hx > b2_linearSlop) || !(hz > b2_linearSlop) || !Finite(hx) || !Finite(hz)) {
      problem = fmt::format(
          "size ({}, {}, {}) at scale ({}, {}, {}) is not a box: x and z must be positive and at "
          "least {} units",
          size.x, size.y, size.z, scale.x, scale.y, scale.z, 2.0f * b2_linearSlop);
      return false;
    }
    out.kind = PlanarShape::Kind::Box;
    out.half.Set(hx, hz);
    out.radius = 0.0f;
    out.angle = PlaneAngle(rotation());
    return true;
  }
  const float local = collider.kind_ == Collider::Kind::Sphere
                          ? static_cast<const SphereCollider&>(collider).radius
                          : static_cast<const CapsuleCollider&>(collider).radius;
  // A capsule counts as a circle too, and y scale plays no part: radius 0.5 at scale (1, 5, 3)
  // becomes 1.5.
  const float r = local * std::max(scale.x, scale.z);
  if (!(r > 0.0f) || !Finite(r)) {
    problem = fmt::format("radius {} at scale ({}, {}, {}) must be positive", local, scale.x,
                          scale.y, scale.z);
    return false;
  }
  out.kind = PlanarShape::Kind::Circle;
  out.radius = r;
  // `out` may hold an earlier box, so its fields are cleared rather than left stale in a circle.
  out.half.SetZero();
  out.angle = 0.0f;
  return true;
}

}  // namespace engine
