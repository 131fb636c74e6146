/*
 * Switches the keeper's own catch zone on when a collider tagged "Player" enters this trigger and
 * off when it leaves; without a PlayerCatch under that object nothing happens.
 */
#include "animals/CatchArea.hpp"

#include "animals/PlayerCatch.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

namespace {
PlayerCatch* KeeperZone(engine::Collider& other) {
  if (other.gameObject().tag() != "Player") return nullptr;
  return other.gameObject().GetComponentInChildren<PlayerCatch>(true);
}
}  // namespace

void CatchArea::OnTriggerEnter(engine::Collider& other) {
  if (PlayerCatch* zone = KeeperZone(other)) zone->ActiveCatchZone();
}

void CatchArea::OnTriggerExit(engine::Collider& other) {
  if (PlayerCatch* zone = KeeperZone(other)) zone->UnActiveCatchZone();
}

}  // namespace menagerie
