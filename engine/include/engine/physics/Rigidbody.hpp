#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.hpp"

namespace engine {

/// Puts its object under the physics of the park plane: Box2D moves it (dynamic) or it moves as
/// it is told and pushes without being pushed (kinematic). Box2D x is world x and Box2D y is world
/// z; the object's height and tilt are left alone. Colliders on the object and on its children
/// (down to the next Rigidbody) make one compound body.
///
/// Each fixed step, after FixedUpdate and navigation: a transform moved by code since the last
/// step teleports the body there; then the body is stepped and a dynamic body's pose written back
/// to the transform. Values set here are applied at the next physics step.
class Rigidbody final : public Component {
public:
  /// Moved only by code (MovePosition, velocity, transform); solid contacts never push it.
  bool isKinematic = false;
  /// Kept for authoring; the park is a plane, so gravity has nothing to pull along.
  bool useGravity = true;
  /// Linear damping, per second: with no force the speed falls as v / (1 + drag * dt) each step.
  float drag = 0.0f;
  /// Kilograms (must be positive); the body's inertia is scaled from its solid colliders.
  float mass = 1.0f;
  /// Contacts and forces do not turn the body; MoveRotation and the transform still do.
  bool freezeRotation = false;
  /// Drawn between its last two fixed-step poses, so it moves on every frame at any frame rate
  /// instead of stepping at the physics rate. Between the fixed steps of a frame and the next
  /// frame's, its transform reads that drawn pose (up to one step behind the body); it is put
  /// back on the body before the next fixed step, unless code moved it meanwhile, which then
  /// teleports the body as any move by code does.
  bool interpolate = false;

  /// Metres per second in the ground plane (y is 0): as of the last physics step, or as set.
  glm::vec3 velocity() const { return {velocity_.x, 0.0f, velocity_.y}; }
  /// Takes effect at the next physics step (y is ignored).
  void SetVelocity(glm::vec3 velocity);
  /// Moves the body to `position` (x, z) during the next physics step, sweeping there so that
  /// solid colliders on the way stop a dynamic body and are pushed by a kinematic one. The
  /// velocity afterwards is what it was before.
  void MovePosition(glm::vec3 position);
  /// Turns the body to the yaw of `rotation` during the next physics step.
  void MoveRotation(glm::quat rotation);
  /// Adds a force in newtons (y ignored) acting through the next physics step only: call it every
  /// fixed step for a continuous push. No effect on kinematic bodies.
  void AddForce(glm::vec3 force);

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    f("isKinematic", &Rigidbody::isKinematic)("useGravity", &Rigidbody::useGravity)(
        "drag", &Rigidbody::drag)("mass", &Rigidbody::mass)("freezeRotation",
                                                             &Rigidbody::freezeRotation)(
        "interpolate", &Rigidbody::interpolate);
  }

private:
  friend class BodyWorld;
  friend class PhysicsModule;

  int slot_ = -1;  // record in the physics module while enabled
  bool velocitySet_ = false;
  bool movePending_ = false;
  bool rotatePending_ = false;
  glm::vec2 velocity_{0.0f};
  glm::vec2 force_{0.0f};
  glm::vec2 moveTarget_{0.0f};
  float rotationTarget_ = 0.0f;  // Box2D angle, radians
  // Interpolated drawing: the transform's pose going into and out of the last fixed step, and
  // the pose drawn from them, while it is in place.
  glm::vec3 stepFromPosition_{0.0f};
  glm::vec3 stepToPosition_{0.0f};
  glm::quat stepFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat stepToRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // Where the physics module last left the transform; anything else is a move by code.
  glm::vec3 expectedPosition_{0.0f};
  glm::quat expectedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool stepped_ = false;
  bool drawn_ = false;
  bool AtExpectedPose() const;
  void ExpectCurrentPose();
};

}  // namespace engine
