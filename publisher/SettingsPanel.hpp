#pragma once
#include "engine/scene/Object.hpp"
#include "publisher/PublisherOverlay.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace menagerie {

/// The settings popup: its panel is on screen while SettingManager says it is shown; the close
/// button hides it. The toggles on it are SettingToggles.
class SettingsPanel : public PublisherOverlay {
public:
  /// The popup with its blocker, shown and hidden as a whole.
  engine::Ref<engine::GameObject> gPanel;
  engine::Ref<engine::Button> bClose;

  static void Fields(engine::FieldList& f);

  void Refresh() override;

private:
  engine::Button* button() const override { return bClose.get(); }
  void OnButton() override;
};

}  // namespace menagerie
