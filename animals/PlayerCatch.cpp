#include "animals/PlayerCatch.hpp"

#include "animals/CatchArea.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "player/Player.hpp"

namespace menagerie {

void PlayerCatch::ActiveCatchZone() {
  CatcherBehaviour::ActiveCatchZone();
  if (Player* keeper = player()) keeper->isInCatchZone = true;
}

void PlayerCatch::UnActiveCatchZone() {
  CatcherBehaviour::UnActiveCatchZone();
  if (Player* keeper = player()) keeper->isInCatchZone = false;
}

void PlayerCatch::ApplyUpgrades(const CatcherUpgrades& upgrades) {
  const bool wasOn = isOn();
  CatcherBehaviour::ApplyUpgrades(upgrades);
  if (wasOn) return;
  const Player* keeper = player();
  // The keeper's body: disabled aboard the jeep, where the keeper's own zone stays off and the
  // HUD shows the jeep's bag.
  const auto* body = keeper ? keeper->GetComponentInChildren<engine::CapsuleCollider>(true) : nullptr;
  if (!body || !body->isActiveAndEnabled()) return;
  if (!CheckIsFull() && CatchArea::HoldsKeeper(*body)) ActiveCatchZone();
  else ShowCount();
}

}  // namespace menagerie
