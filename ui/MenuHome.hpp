#pragma once
#include "core/AMenu.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
}

namespace menagerie {

/// The home screen: play, and the settings panel. While it is shown (and no ad is on screen) it
/// checks the network at the end of every frame, so the no-connection overlay can appear.
class MenuHome : public AMenu {
public:
  engine::Ref<engine::Button> bPlay;
  engine::Ref<engine::Button> bSetting;

  static void Fields(engine::FieldList& f);

  void Start() override;
  void LateUpdate() override;

private:
  void OnClickPlay();
  void OnClickSetting();
};

}  // namespace menagerie
