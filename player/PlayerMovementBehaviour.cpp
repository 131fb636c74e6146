/*
 * Turns joystick input into movement, facing and animation of the keeper, one physics step at a
 * time. Move reads the input and calls Advance, TurnTowards and Animate; the slow and frozen
 * variants replace only Advance, so they share turning and animation. Each helper returns quietly
 * when the keeper or the component it needs is gone.
 */
#include "player/PlayerMovementBehaviour.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "player/Heading.hpp"
#include "player/Player.hpp"

namespace menagerie {

PlayerMovementBehaviour::PlayerMovementBehaviour(Player* player, engine::FloatingJoystick* joystick,
                                                 engine::Camera* cam)
    : _player(player), _joystick(joystick), _cam(cam) {}

glm::vec3 PlayerMovementBehaviour::Input() const {
  const engine::FloatingJoystick* joystick = _joystick.get();
  return joystick ? glm::vec3(joystick->Horizontal(), 0.0f, joystick->Vertical()) : glm::vec3(0.0f);
}

float PlayerMovementBehaviour::FullSpeed() const {
  const Player* player = _player.get();
  return INITIAL_SPEED + (player ? player->addedMoveSpeedInCatchZone : 0.0f);
}

void PlayerMovementBehaviour::Move() {
  Player* player = _player.get();
  if (!player) return;
  const float step = engine::Time::fixedDeltaTime;
  const glm::vec3 v = Input();
  // The length serves both as the dead-zone test and as the speed factor, so half a deflection
  // walks at half speed.
  const float deflection = glm::length(v);
  if (deflection > DEAD_ZONE) {
    Advance(deflection, step);
    TurnTowards(v);
  }
  // This stays outside the dead-zone test so that the damped animator floats can settle back to
  // zero after release.
  Animate(v, step);
}

void PlayerMovementBehaviour::Advance(float deflection, float stepSeconds) {
  engine::Rigidbody* body = _player ? _player->rbCharacter() : nullptr;
  if (!body) return;
  const engine::Transform& t = body->transform();
  // With speed 8, an upgrade of 0.5 and deflection 0.5, the keeper goes 4.25 units per second, or
  // 0.085 units in a step of 0.02 s.
  body->MovePosition(t.position() + t.forward() * (FullSpeed() * deflection) * stepSeconds);
}

void PlayerMovementBehaviour::TurnTowards(glm::vec3 input) {
  engine::Rigidbody* body = _player ? _player->rbCharacter() : nullptr;
  if (!body) return;
  const glm::quat view = _cam ? _cam->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Normalizing needs a nonzero input, which Move's dead zone ensures. Without a camera the
  // identity rotation leaves the input in world axes.
  const float yaw = HeadingOf(view * glm::normalize(input));
  body->MoveRotation(RotateTowards(body->transform().rotation(), YawRotation(yaw), SMOOTH_ROT));
}

void PlayerMovementBehaviour::Animate(glm::vec3 input, float stepSeconds) {
  engine::Animator* animator = _player ? _player->animator() : nullptr;
  if (!animator) return;
  const engine::Transform& t = _player->transform();
  animator->SetFloat(SPEED_X, glm::dot(input, t.right()), ANIMATOR_DAMP_SECONDS, stepSeconds);
  animator->SetFloat(SPEED_Y, glm::dot(input, t.forward()), ANIMATOR_DAMP_SECONDS, stepSeconds);
}

void PMBSlow::Advance(float deflection, float stepSeconds) {
  // Scaling the deflection halves the upgrade's share as well: the 4.25 units per second above
  // become 2.125.
  PlayerMovementBehaviour::Advance(deflection * SPEED_FACTOR, stepSeconds);
}

void PMBFrozen::Advance(float deflection, float) {
  engine::Rigidbody* body = _player ? _player->rbCharacter() : nullptr;
  if (!body) return;
  // The step length is not used, because physics integrates the force over the step itself. Speed
  // 8.5 at deflection 0.5 gives a force of 42.5.
  body->AddForce(body->transform().forward() * (FullSpeed() * deflection * FORCE_FACTOR));
}

}  // namespace menagerie
