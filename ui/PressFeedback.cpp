#include "ui/PressFeedback.hpp"

#include "core/Feedback.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace menagerie {

void PressFeedback::OnEnable() {
  buttons_.clear();
  for (engine::Button* button : GetComponentsInChildren<engine::Button>(true)) {
    // A popup opened inside this screen with its own feedback clicks for itself.
    if (button->GetComponentInParent<PressFeedback>() != this) continue;
    buttons_.emplace_back(engine::Ref<engine::Button>(*button), button->pressed());
  }
}

void PressFeedback::Update() {
  for (auto& [button, held] : buttons_) {
    const bool now = button && button->pressed();
    if (now && !held) PlayFeedback(PRESS_EFFECT);
    held = now;
  }
}

}  // namespace menagerie
