#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>

namespace engine {

class Collider;
class Transform;

/// Where an object stands on the plane: Box2D coordinates (x = world x, y = world z) and the
/// Box2D angle, which turns the other way from the world yaw about +y.
struct Pose2 {
  b2Vec2 p{0.0f, 0.0f};
  float angle = 0.0f;
  bool operator==(const Pose2& o) const { return p.x == o.p.x && p.y == o.p.y && angle == o.angle; }
};

Pose2 ReadPose(const Transform& transform);
/// The Box2D angle of a world rotation's yaw.
float PlaneAngle(const glm::quat& rotation);

/// A collider's world shape on the plane. Circles carry no angle, so turning a sphere is no move.
struct PlanarShape {
  enum class Kind : unsigned char { Circle, Box };
  Kind kind = Kind::Circle;
  b2Vec2 center{0.0f, 0.0f};
  float angle = 0.0f;
  float radius = 0.0f;          // circles
  b2Vec2 half{0.0f, 0.0f};      // boxes: half extents
  bool operator==(const PlanarShape& o) const {
    return kind == o.kind && center.x == o.center.x && center.y == o.center.y && angle == o.angle &&
           radius == o.radius && half.x == o.half.x && half.y == o.half.y;
  }
  b2AABB Bounds() const;
};

/// Box2D shapes of a PlanarShape for exact overlap and ray tests, made where a test needs them.
struct OverlapGeometry {
  explicit OverlapGeometry(const PlanarShape& shape);
  b2CircleShape circle;
  b2PolygonShape box;
  b2Transform xf;
  bool isBox = false;
  const b2Shape& shape() const { return isBox ? static_cast<const b2Shape&>(box) : circle; }
};

/// Everything a collider's world shape is worked out from, cheap to read: while it reads the same
/// the shape is the same, so most colliders of a park at rest cost a look and no arithmetic.
struct ShapeInputs {
  std::uint64_t poseChanges = 0;
  std::uint64_t parentChanges = ~std::uint64_t{0};  // never a real count: a new record matches none
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};  // a box's size, or a radius in x
  bool operator==(const ShapeInputs& o) const {
    return poseChanges == o.poseChanges && parentChanges == o.parentChanges && center == o.center &&
           size == o.size;
  }
};

/// Reads colliders for the physics module.
struct ColliderGeometry {
  /// `poseChanges` is the collider's transform's count of world pose changes and `parentChanges`
  /// Transform's count, read once by the caller for all its colliders.
  static ShapeInputs InputsOf(const Collider& collider, std::uint64_t poseChanges,
                              std::uint64_t parentChanges);
  /// The collider's current world shape; false, with `problem` saying why, when its size makes no
  /// shape (zero, negative or not finite). `atRoot` when the caller knows that `transform`, the
  /// collider's, has no parent: its local pose is then read as the world pose, without a walk.
  static bool Compute(const Collider& collider, const Transform& transform, bool atRoot,
                      PlanarShape& out, std::string& problem);
};

}  // namespace engine
