/*
 * Connects a screen's button to its action, then redraws so the action's effect shows immediately.
 */
#include "publisher/PublisherOverlay.hpp"

#include "engine/ui/Button.hpp"

namespace menagerie {

void PublisherOverlay::Awake() {
  if (engine::Button* pressed = button()) pressed->onClick.runtime.AddListener(this, &PublisherOverlay::OnClickButton);
}

void PublisherOverlay::OnClickButton() {
  OnButton();
  Refresh();
}

}  // namespace menagerie
