/*
 * Keeps a Rigidbody registered with the physics module while enabled and notes velocity, force and
 * move requests as plane values, without touching Box2D here. The expected pose lets the module
 * tell its own transform writes from moves by other code.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/scene/Transform.hpp"
#include "physics/PhysicsModule.hpp"
#include "physics/PlanarShape.hpp"

namespace engine {

void Rigidbody::OnEnable() { PhysicsModule::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsModule* m = PhysicsModule::Find()) m->RemoveBody(*this);
  slot_ = -1;
  movePending_ = rotatePending_ = false;
  force_ = glm::vec2(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  velocity_ = {velocity.x, velocity.z};
  velocitySet_ = true;
}

void Rigidbody::MovePosition(glm::vec3 position) {
  moveTarget_ = {position.x, position.z};
  movePending_ = true;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  rotationTarget_ = PlaneAngle(rotation);
  rotatePending_ = true;
}

// Forces add up between calls, whereas a second SetVelocity or MovePosition replaces the first.
void Rigidbody::AddForce(glm::vec3 force) { force_ += glm::vec2(force.x, force.z); }

bool Rigidbody::AtExpectedPose() const {
  // Exact comparison is intended to hold only for an untouched transform, so even a tiny move
  // counts.
  return transform().position() == expectedPosition_ && transform().rotation() == expectedRotation_;
}

void Rigidbody::ExpectCurrentPose() {
  expectedPosition_ = transform().position();
  expectedRotation_ = transform().rotation();
}

}  // namespace engine
