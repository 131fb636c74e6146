/*
 * Opens and closes the upgrade menu as a collider with the player tag enters and leaves the
 * trigger; other colliders are ignored.
 */
#include "ui/UpgradeDesk.hpp"

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/ObjectiveGuide.hpp"
#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"

namespace menagerie {

void UpgradeDesk::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  Game* controller = game();
  if (controller && controller->menuUpgrade) controller->menuUpgrade->Display();
  // The saved flag makes this happen on the first visit only. It is set even when no
  // ObjectiveGuide is there to advance.
  if (DataManager* data = dataManager(); data && !data->GetTutoStepSix()) {
    if (auto* guide = controller ? dynamic_cast<ObjectiveGuide*>(controller->objectivesManager.get()) : nullptr)
      guide->TryNextPoint();
    data->SetTutoStepSix(true);
  }
}

void UpgradeDesk::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  const Game* controller = game();
  if (controller && controller->menuUpgrade) controller->menuUpgrade->Hide();
}

}  // namespace menagerie
