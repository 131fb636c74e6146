#pragma once
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace menagerie {

/// The settings popup: its panel is on screen while SettingManager says it is shown; the close
/// button hides it. The toggles on it are SettingToggles.
class SettingsPanel : public engine::Behaviour {
public:
  /// The popup with its blocker, shown and hidden as a whole.
  engine::Ref<engine::GameObject> gPanel;
  engine::Ref<engine::Button> bClose;

  static void Fields(engine::FieldList& f);

  void Awake() override;
  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

private:
  void OnClickClose();
};

}  // namespace menagerie
