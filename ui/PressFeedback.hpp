#pragma once
#include <utility>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace menagerie {

/// On a screen: every button under it clicks audibly the moment a finger presses it (the button
/// itself already shrinks under the finger). The buttons are gathered each time the screen shows;
/// those under another PressFeedback (a popup opened inside the screen) are left to it.
class PressFeedback final : public engine::Behaviour {
public:
  static void Fields(engine::FieldList& f) { engine::Behaviour::Fields(f); }

  void OnEnable() override;
  void Update() override;

private:
  /// Each button with whether it was held at the last look.
  std::vector<std::pair<engine::Ref<engine::Button>, bool>> buttons_;
};

}  // namespace menagerie
