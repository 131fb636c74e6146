/*
 * Runs an upgrade screen with a player tab and a vehicle tab, the second open only from a certain
 * keeper level. The slots of both panels are gathered into one list, which UpdatePrice and
 * LoadUpgrade walk, so the tab on display makes no difference to which slots they reach. CheckLock
 * decides whether the vehicle tab can be used; it runs when the menu is enabled and when the
 * player tab is clicked.
 */
#include "ui/MenuUpgrade.hpp"

#include "core/Game.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "player/Player.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UpgradePanels.hpp"

namespace menagerie {

void MenuUpgrade::Fields(engine::FieldList& f) {
  AMenu::Fields(f);
  f("bBack", &MenuUpgrade::bBack)("bPlayerUpgrade", &MenuUpgrade::bPlayerUpgrade)(
      "bVehicleUpgrade", &MenuUpgrade::bVehicleUpgrade)("lockImage", &MenuUpgrade::lockImage)(
      "vehicleImage", &MenuUpgrade::vehicleImage)("menuPlayerUpgrade", &MenuUpgrade::menuPlayerUpgrade)(
      "menuVehicleUpgrade", &MenuUpgrade::menuVehicleUpgrade)("lockedColor", &MenuUpgrade::lockedColor)(
      "selectedColor", &MenuUpgrade::selectedColor)("unselectedColor", &MenuUpgrade::unselectedColor);
}

// The cast gives null when the controller's menu is missing or of another type, so callers have to
// test the result.
MenuUpgrade* MenuUpgrade::Of(const Game* game) {
  return game ? dynamic_cast<MenuUpgrade*>(game->menuUpgrade.get()) : nullptr;
}

void MenuUpgrade::Awake() {
  AMenu::Awake();
  CollectSlots();
}

void MenuUpgrade::CollectSlots() {
  // Emptied first, so that collecting again does not list a slot twice.
  slots.clear();
  // The casts give both panels the one pointer type a braced list needs. Inactive children are
  // asked for as well, since one of the panels is normally hidden.
  for (const engine::Behaviour* panel : {static_cast<const engine::Behaviour*>(menuPlayerUpgrade.get()),
                                         static_cast<const engine::Behaviour*>(menuVehicleUpgrade.get())})
    if (panel)
      for (SlotUpgrade* slot : panel->GetComponentsInChildren<SlotUpgrade>(true)) slots.emplace_back(*slot);
}

void MenuUpgrade::Start() {
  if (bBack) bBack->onClick.runtime.AddListener(*this, [this] { Hide(); });
  if (bPlayerUpgrade) bPlayerUpgrade->onClick.runtime.AddListener(this, &MenuUpgrade::OnClickPlayerTab);
  if (bVehicleUpgrade) bVehicleUpgrade->onClick.runtime.AddListener(this, &MenuUpgrade::OnClickVehicleTab);
}

void MenuUpgrade::OnEnable() { CheckLock(); }

void MenuUpgrade::Display() {
  AMenu::Display();
  // Opening the menu leads to the player panel, whichever tab was used last.
  if (menuVehicleUpgrade) menuVehicleUpgrade->Hide();
  if (menuPlayerUpgrade) menuPlayerUpgrade->Display();
}

void MenuUpgrade::OnClickPlayerTab() {
  Colour(bPlayerUpgrade, selectedColor);
  Colour(bVehicleUpgrade, unselectedColor);
  if (menuVehicleUpgrade) menuVehicleUpgrade->Hide();
  if (menuPlayerUpgrade) menuPlayerUpgrade->Display();
  // Has to follow the colouring above: while the vehicle tab is locked, this replaces its
  // unselected colour with the locked one.
  CheckLock();
}

// CheckLock is not part of this path: for an unlocked tab it would paint the vehicle button
// unselected, undoing the colour set here.
void MenuUpgrade::OnClickVehicleTab() {
  Colour(bPlayerUpgrade, unselectedColor);
  Colour(bVehicleUpgrade, selectedColor);
  if (menuPlayerUpgrade) menuPlayerUpgrade->Hide();
  if (menuVehicleUpgrade) menuVehicleUpgrade->Display();
}

void MenuUpgrade::CheckLock() {
  const Player* keeper = player();
  // The level is inclusive: a keeper exactly at VEHICLE_LEVEL has the tab. Without a keeper it
  // stays locked.
  const bool unlocked = keeper && keeper->level() >= VEHICLE_LEVEL;
  if (lockImage) lockImage->gameObject().SetActive(!unlocked);
  if (vehicleImage) vehicleImage->gameObject().SetActive(unlocked);
  Colour(bVehicleUpgrade, unlocked ? unselectedColor : lockedColor);
  if (bVehicleUpgrade) bVehicleUpgrade->interactable = unlocked;
}

void MenuUpgrade::UpdatePrice() {
  const Game* controller = game();
  // Without a controller the offers are shown as for a keeper with no cash.
  const int cash = controller ? controller->Currency() : 0;
  for (const auto& slot : slots)
    if (slot && slot->CheckInteractable()) slot->ShowOffer(cash);
}

void MenuUpgrade::LoadUpgrade() {
  // The game controller may ask before the menu was ever shown.
  if (slots.empty()) CollectSlots();
  // The list outlives the moment it was collected, so each reference is tested in case its slot
  // has been destroyed since.
  for (const auto& slot : slots)
    if (slot) slot->GetDataSave();
}

void MenuUpgrade::Colour(const engine::Ref<engine::Button>& button, glm::vec4 color) {
  if (!button) return;
  // Tints the Image on the button's own object; a button without one keeps its look.
  if (auto* image = button->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace menagerie
