/*
 * Opens the upgrade menu while the keeper stands in the trigger and hides it on leaving; colliders
 * without the player tag are ignored.
 */
#include "ui/UpgradeDesk.hpp"

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"

namespace menagerie {

void UpgradeDesk::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  Game* controller = game();
  if (controller && controller->menuUpgrade) controller->menuUpgrade->Display();
  // Outside the menu check, so the tutorial moves on even without a menu.
  CompleteTutorialStep(&DataManager::GetTutoStepSix, &DataManager::SetTutoStepSix);
}

void UpgradeDesk::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  const Game* controller = game();
  if (controller && controller->menuUpgrade) controller->menuUpgrade->Hide();
}

}  // namespace menagerie
