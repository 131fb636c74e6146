/*
 * Shows the settings popup while the settings model says so; the close button asks that model to
 * hide it.
 */
#include "publisher/SettingsPanel.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void SettingsPanel::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("gPanel", &SettingsPanel::gPanel)("bClose", &SettingsPanel::bClose, engine::kRequired);
}

void SettingsPanel::OnButton() {
  if (KLManager* root = KLManager::Instance()) root->settingManager().Hide();
}

void SettingsPanel::Refresh() {
  KLManager* root = KLManager::Instance();
  // With no publisher root there is no state to draw, so the panel is switched off.
  if (gPanel) gPanel->SetActive(root && root->settingManager().isShown());
}

}  // namespace menagerie
