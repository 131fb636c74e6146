/*
 * Shrinks a held button and eases it back, and fires onClick when the pointer lifts inside it
 * while it is interactable.
 */
#include "engine/ui/Button.hpp"

#include <algorithm>

#include "engine/time/Time.hpp"

namespace engine {

void Button::Fields(FieldList& f) {
  Selectable::Fields(f);
  f("onClick", &Button::onClick)("pressedScale", &Button::pressedScale)("pressSeconds", &Button::pressSeconds);
}

void Button::Update() {
  // Real time, so buttons still answer the thumb on a paused game.
  const float target = pressed() && IsInteractable() ? pressedScale : 1.0f;
  // The full travel takes pressSeconds: 1 to 0.9 in 0.1 s is 1 per second. Zero or less gives a
  // rate that jumps there.
  const float rate = pressSeconds > 0.0f ? std::abs(1.0f - pressedScale) / pressSeconds : 1e9f;
  const float step = rate * Time::unscaledDeltaTime();
  scale_ = scale_ < target ? std::min(target, scale_ + step) : std::max(target, scale_ - step);
}

void Button::OnPointerUp(glm::vec2, bool inside) {
  if (inside && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
