/*
 * Carries the keeper between walking and riding, and feeds saved upgrades and boosts into its
 * catch zone and walking speed. The jeep's enter and exit events drive the riding half: ListenTo
 * keeps both listeners on one jeep, and each jump is a tween whose completion callback finishes
 * the change of state. Physics and walking are switched off before the jump in begins and come
 * back only when the jump out lands. Saved upgrades and boost are stored apart and combined on
 * each push, so either can change without compounding the other.
 */
#include "player/Player.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/CarriedCatchZone.hpp"
#include "core/CatchZoneTuning.hpp"
#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Particles.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "player/JeepController.hpp"
#include "player/PlayerMovementBehaviour.hpp"
#include "player/PlayerMovementManager.hpp"

namespace menagerie {

void Player::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("addedMoveSpeedInCatchZone", &Player::addedMoveSpeedInCatchZone)("bodyPlayer", &Player::bodyPlayer)(
      "vfxLevelUp", &Player::vfxLevelUp)("psBilletDrop", &Player::psBilletDrop)("JeepController",
                                                                                &Player::jeepController);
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
  // A jeep set through the scene fields gets its listeners here; with none set the call does
  // nothing.
  ListenTo(jeepController.get());
}

void Player::OnDestroy() {
  ListenTo(nullptr);
  KLBehaviour::OnDestroy();
}

CarriedCatchZone* Player::playerCatch() const { return GetComponentInChildren<CarriedCatchZone>(true); }

engine::Transform* Player::model() const {
  if (!bodyPlayer || bodyPlayer->transform().childCount() == 0) return nullptr;
  return &bodyPlayer->transform().GetChild(0);
}

void Player::ListenTo(JeepController* jeep) {
  // TakeJeep can name the same jeep repeatedly; without this return its listeners would be added
  // twice and one event would start two jumps.
  if (_listenedJeep.get() == jeep) return;
  if (JeepController* old = _listenedJeep.get()) {
    old->OnEnterJeep.RemoveListener(this, &Player::JumpIntoJeep);
    old->OnExitJeep.RemoveListener(this, &Player::JumpOutJeep);
  }
  _listenedJeep = jeep;
  if (jeep) {
    jeep->OnEnterJeep.AddListener(this, &Player::JumpIntoJeep);
    jeep->OnExitJeep.AddListener(this, &Player::JumpOutJeep);
  }
}

void Player::TakeJeep(JeepController& jeep) {
  jeepController = jeep;
  ListenTo(&jeep);
  // Until the upgrades have arrived, the default values would overwrite the jeep's own;
  // ApplySavedUpgrades hands them over later.
  if (_upgradesLoaded) jeep.ApplySavedUpgrades(_savedUpgrades.vehicle);
}

void Player::JumpIntoJeep() {
  JeepController* jeep = jeepController.get();
  if (!jeep) return;
  if (jeep->isJeep4K) {
    JumpIn();
    return;
  }
  // The ad may outlast the keeper, so the callback holds a Ref and tests it. JumpIn then reads
  // jeepController afresh.
  engine::Ref<Player> self = *this;
  AfterInterstitial(klManager(), [self] {
    if (self) self->JumpIn();
  });
}

void Player::JumpIn() {
  JeepController* jeep = jeepController.get();
  if (!jeep) return;
  if (engine::Rigidbody* body = rbCharacter()) {
    body->useGravity = false;
    body->isKinematic = true;
    body->SetVelocity(glm::vec3(0.0f));  // a keeper sliding on ice would otherwise drift off the jeep
  }
  if (PlayerMovementManager* manager = playerMovementManager()) manager->SetEnabled(false);
  transform().SetParent(&jeep->transform());
  engine::Ref<Player> self = *this;
  // Captured so that the landing marks the jeep jumped into, even if jeepController changes during
  // the half second of the jump.
  engine::Ref<JeepController> boarded = *jeep;
  engine::Tweens::Jump(transform(), jeep->transform().position(), JUMP_HEIGHT, 1, JUMP_SECONDS)
      .OnComplete([self, boarded] {
        if (!self || !boarded) return;
        if (self->bodyPlayer) self->bodyPlayer->SetActive(false);
        boarded->playerIsInJeep = true;
      });
  if (engine::Transform* shape = model())
    engine::Tweens::Scale(*shape, glm::vec3(0.0f), JUMP_SECONDS).SetEase(engine::EaseType::Linear);
  if (CarriedCatchZone* zone = playerCatch()) zone->UnActiveCatchZone();
}

void Player::JumpOutJeep() {
  JeepController* jeep = jeepController.get();
  if (!jeep) return;
  // Landing in the jeep hid the body, so it must be shown first for the model to be seen growing
  // during the jump.
  if (bodyPlayer) bodyPlayer->SetActive(true);
  const Game* controller = game();
  // Leaves the jeep's hierarchy before the jump, so a jeep sent back to its parking spot does not
  // carry the keeper along.
  transform().SetParent(controller ? &controller->transform() : nullptr);
  jeep->playerIsInJeep = false;
  // Fixed once, in world space: a jeep at (10, 0, 5) gives a landing at (10, 0, 2), wherever the
  // jeep goes afterwards.
  const glm::vec3 landing = jeep->transform().position() + glm::vec3(0.0f, 0.0f, -EXIT_DISTANCE);
  engine::Ref<Player> self = *this;
  engine::Tweens::Jump(transform(), landing, JUMP_HEIGHT, 1, JUMP_SECONDS).OnComplete([self] {
    if (!self) return;
    if (engine::Rigidbody* body = self->rbCharacter()) {
      body->useGravity = true;
      body->isKinematic = false;
    }
    if (PlayerMovementManager* manager = self->playerMovementManager()) manager->SetEnabled(true);
    if (auto* collider = self->GetComponentInChildren<engine::CapsuleCollider>(true)) collider->SetEnabled(true);
  });
  if (engine::Transform* shape = model())
    engine::Tweens::Scale(*shape, glm::vec3(1.0f), JUMP_SECONDS).SetEase(engine::EaseType::Linear);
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
  _upgradesLoaded = true;
  if (JeepController* jeep = jeepController.get()) jeep->ApplySavedUpgrades(upgrades.vehicle);
}

void Player::PushCatchValues() {
  // Over works on a copy, so the saved values stay unboosted: a capacity of 10 with factor 2 gives
  // 20 on every push, never 40.
  if (auto* zone = GetComponentInChildren<CatchZoneTuning>(true)) zone->ApplyUpgrades(_boost.Over(_savedUpgrades.keeper));
}

void Player::SetBoost(const KeeperBoost& boost) {
  _boost = boost;
  // Only walking on open ground is boosted; slow and sliding ground keep their own pace.
  if (PMBDefault* walking = _playerMovementManager ? _playerMovementManager->defaultMovement() : nullptr) {
    // Zero means the base is not taken yet. It is read before the first scaling, so factors never
    // pile up: 8 at 1.5 walks at 12, and the neutral boost returns it to 8. The move-speed upgrade
    // is added outside this product.
    if (_baseWalkSpeed <= 0.0f) _baseWalkSpeed = walking->INITIAL_SPEED;
    walking->INITIAL_SPEED = _baseWalkSpeed * boost.walkFactor;
  }
  PushCatchValues();
}

void Player::Start() { SetLevel(level()); }

}  // namespace menagerie
