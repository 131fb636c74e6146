/*
 * Swings a hinge open or shut as the keeper enters or leaves the trigger, with the yaw chosen from
 * the keeper's side at the moment of entry.
 */
#include "world/OpenDoor.hpp"

#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace menagerie {

float OpenDoor::OpenAngleFor(glm::vec3 keeperPosition) const {
  // With the default vector, a keeper 2 metres along +z gives a dot product of 2: the right leaf
  // turns to -90 and the other to +90. Exactly 0 counts as this side too.
  const bool keeperOnReferenceSide = glm::dot(doorVectorDot, keeperPosition - transform().position()) >= 0.0f;
  return keeperOnReferenceSide == rightDoor ? -OPEN_ANGLE : OPEN_ANGLE;
}

void OpenDoor::OnTriggerEnter(engine::Collider& other) {
  KLBehaviour* keeper = PLAYER.get();
  if (!other.CompareTag(PLAYER_TAG) || !keeper) return;
  _Swing(OpenAngleFor(keeper->transform().position()), OPEN_DURATION);
}

void OpenDoor::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  // Yaw 0 is the shut pose whichever way the leaf opened.
  _Swing(0.0f, CLOSE_DURATION);
}

void OpenDoor::_Swing(float yawDegrees, float duration) {
  if (!pivot) return;
  engine::Transform& hinge = pivot->transform();
  // A keeper who turns back mid-swing must not leave two tweens fighting over the hinge.
  engine::Tweens::Kill(hinge);
  engine::Tweens::Rotate(hinge, engine::Transform::FromEuler({0.0f, yawDegrees, 0.0f}), duration);
}

}  // namespace menagerie
