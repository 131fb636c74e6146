#include "player/Player.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/CatchZoneTuning.hpp"
#include "core/DataManager.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Particles.hpp"
#include "engine/scene/GameObject.hpp"
#include "player/PlayerMovementBehaviour.hpp"
#include "player/PlayerMovementManager.hpp"

namespace menagerie {

void Player::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("addedMoveSpeedInCatchZone", &Player::addedMoveSpeedInCatchZone)("bodyPlayer", &Player::bodyPlayer)(
      "vfxLevelUp", &Player::vfxLevelUp)("psBilletDrop", &Player::psBilletDrop);
}

void Player::Methods(engine::MethodList& m) { m("LevelUp", &Player::LevelUp); }

void Player::Awake() {
  KLBehaviour::Awake();
  _rbCharacter = GetComponent<engine::Rigidbody>();
  _playerMovementManager = GetComponent<PlayerMovementManager>();
  _animator = GetComponentInChildren<engine::Animator>(true);
  isInCatchZone = false;
  // The bills drop only while the keeper pays at a payment zone.
  if (psBilletDrop) psBilletDrop->Stop();
}

int Player::level() const {
  const DataManager* data = dataManager();
  return data ? data->GetPlayerLevel() : 0;
}

void Player::SetLevel(int value) {
  if (DataManager* data = dataManager()) data->SetPlayerLevel(value);
  onLevelChanged.Invoke(value);
}

void Player::LevelUp() {
  if (!vfxLevelUp) return;
  engine::Instantiate(*vfxLevelUp, transform().position(),
                      glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
}

void Player::ApplySavedUpgrades(const SavedUpgrades& upgrades) {
  _savedUpgrades = upgrades;
  addedMoveSpeedInCatchZone = upgrades.keeper.addedMoveSpeedInCatchZone;
  PushCatchValues();
}

void Player::PushCatchValues() {
  if (auto* zone = GetComponentInChildren<CatchZoneTuning>(true)) zone->ApplyUpgrades(_boost.Over(_savedUpgrades.keeper));
}

void Player::SetBoost(const KeeperBoost& boost) {
  _boost = boost;
  // Only walking on open ground is boosted; slow and sliding ground keep their own pace.
  if (PMBDefault* walking = _playerMovementManager ? _playerMovementManager->defaultMovement() : nullptr) {
    if (_baseWalkSpeed <= 0.0f) _baseWalkSpeed = walking->INITIAL_SPEED;
    walking->INITIAL_SPEED = _baseWalkSpeed * boost.walkFactor;
  }
  PushCatchValues();
}

void Player::Start() { SetLevel(level()); }

}  // namespace menagerie
