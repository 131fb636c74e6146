/*
 * Swaps the keeper's worn models, its animator flag and its way of moving to suit the ground. The
 * three Active methods run UnactiveItems first, so they start from nothing worn and the default
 * movement, then either show the owned item or set the movement for going without it. A missing
 * player, animator or model just skips its own step.
 */
#include "world/PlayerItem.hpp"

#include "core/DataManager.hpp"
#include "engine/anim/Animator.hpp"
#include "player/Player.hpp"
#include "player/PlayerMovementManager.hpp"

namespace menagerie {

void PlayerItem::Awake() {
  KLBehaviour::Awake();
  _player = GetComponentInParent<Player>();
}

bool PlayerItem::Owns(ItemBase::ItemType type) const { return ItemBase::IsUnlocked(dataManager(), type); }

PlayerMovementManager* PlayerItem::movement() const {
  return _player ? _player->playerMovementManager() : nullptr;
}

void PlayerItem::SetItemSki(bool worn) {
  if (engine::Animator* animator = _player ? _player->animator() : nullptr) animator->SetBool(ITEM_SKI, worn);
}

void PlayerItem::Show(const std::vector<engine::Ref<engine::GameObject>>& models, bool shown) {
  for (const auto& model : models)
    if (model) model->SetActive(shown);
}

void PlayerItem::UnactiveItems() {
  SetItemSki(false);
  if (ski) ski->SetActive(false);
  Show(boots, false);
  Show(iceSki, false);
  if (PlayerMovementManager* m = movement()) m->SetPlayerMovement(m->defaultMovement());
}

// When the skis are owned no movement is set here, because UnactiveItems has already restored the
// default one. Without that reset, a slow or frozen movement from earlier ground would persist.
void PlayerItem::ActiveSki() {
  UnactiveItems();
  if (Owns(ItemBase::ItemType::Skis)) {
    if (ski) ski->SetActive(true);
    SetItemSki(true);
  } else if (PlayerMovementManager* m = movement()) {
    m->SetPlayerMovement(m->slowMovement());
  }
}

void PlayerItem::ActiveIceSki() {
  UnactiveItems();
  if (Owns(ItemBase::ItemType::IceSkates)) {
    Show(iceSki, true);
    SetItemSki(true);
  } else if (PlayerMovementManager* m = movement()) {
    m->SetPlayerMovement(m->frozenMovement());
  }
}

void PlayerItem::ActiveBoots() {
  UnactiveItems();
  if (Owns(ItemBase::ItemType::Boots)) Show(boots, true);
  else if (PlayerMovementManager* m = movement()) m->SetPlayerMovement(m->slowMovement());
}

}  // namespace menagerie
