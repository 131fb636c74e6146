#pragma once
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/scene/Component.hpp"

namespace engine {

class Rigidbody;

/// A shape in the park plane. It belongs to the body of the nearest Rigidbody on its object or an
/// ancestor (compound bodies), or else to a body of its own that follows its transform, so an
/// object moved by code or by a navigation agent keeps its colliders with it: static until code
/// first moves it, then kinematic, pushing a dynamic body it walks into at its own pace (a jump
/// longer than the shape is a teleport). Sizes are in the object's
/// local units, scaled by its x and z scale; heights are ignored.
///
/// Solid colliders stop one another (Box2D). Trigger pairs: a pair reports when one collider is a
/// trigger, at least one side has a Rigidbody (kinematic counts) and they are not parts of the same
/// body. After each fixed step every pair reports one callback: OnTriggerEnter in the step its
/// overlap began, OnTriggerStay in each later step it still overlaps, OnTriggerExit (and no stay)
/// in the step it ended. They go to every enabled behaviour of both colliders' objects (and of
/// their Rigidbodies' objects when those differ), pairs in the order the colliders were enabled. A
/// disabled behaviour misses all three while it is disabled, stays as well as enters and exits:
/// enabled again inside a pair it gets the stays from the next step, with no enter. Only classes
/// that override OnTriggerStay are called for stays, and pairs where neither side has one cost
/// nothing for them. Disabling a collider, deactivating or destroying its object drops its pairs
/// with no exit; enabling it again reports a fresh enter. Size, shape and trigger flag changes are
/// seen at the next fixed step.
class Collider : public Behaviour {
public:
  bool isTrigger = false;
  /// Shape centre in the object's local space (y ignored).
  glm::vec3 center{0.0f};

  /// The Rigidbody the collider belonged to at the last physics step, or null (static).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("isTrigger", &Collider::isTrigger)("center", &Collider::center);
  }

protected:
  enum class Kind : std::uint8_t { Sphere, Box, Capsule };
  explicit Collider(Kind kind) : kind_(kind) {}

private:
  friend class PhysicsModule;
  friend struct ColliderGeometry;

  Kind kind_;
  int slot_ = -1;                   // record in the physics module while enabled
  std::uint64_t registration_ = 0;  // 0 while not registered; orders trigger callbacks
};

/// A circle of `radius` on the plane (scaled by the larger of the object's x and z scale).
class SphereCollider final : public Collider {
public:
  SphereCollider() : Collider(Kind::Sphere) {}
  /// Local units; must be positive.
  float radius = 0.5f;
  static void Fields(FieldList& f) {
    Collider::Fields(f);
    f("radius", &SphereCollider::radius);
  }
};

/// A rectangle of size.x by size.z, turned with the object's yaw.
class BoxCollider final : public Collider {
public:
  BoxCollider() : Collider(Kind::Box) {}
  /// Local units; x and z must be positive, y is ignored.
  glm::vec3 size{1.0f};
  static void Fields(FieldList& f) {
    Collider::Fields(f);
    f("size", &BoxCollider::size);
  }
};

/// An upright capsule; on the plane it is a circle of `radius`.
class CapsuleCollider final : public Collider {
public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  /// Local units; must be positive.
  float radius = 0.5f;
  static void Fields(FieldList& f) {
    Collider::Fields(f);
    f("radius", &CapsuleCollider::radius);
  }
};

}  // namespace engine
