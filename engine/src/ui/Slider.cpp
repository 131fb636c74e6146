/*
 * Holds a value between two ends, sets it from the pointer's place along the slider's width, and
 * stretches the fill rect to match through its anchors. Listeners hear only of real changes.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Slider::Fields(FieldList& f) {
  Selectable::Fields(f);
  f("minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("value", &Slider::value_)(
      "fillRect", &Slider::fillRect);
}

void Slider::SetValue(float value) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // The ends are sorted first because std::clamp needs lo <= hi; NaN and infinity become lo.
  const float clamped = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (std::abs(range) < 1e-9f) return 0.0f;
  return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::ApplyFill() const {
  RectTransform* fill = fillRect.get();
  if (!fill) return;
  fill->anchorMin.x = 0.0f;
  fill->anchorMax.x = normalizedValue();
}

void Slider::OnPointerDrag(glm::vec2 position) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  const glm::vec4 r = rt->screenRect();
  if (r.z <= 0.0f) return;
  const float t = std::clamp((position.x - r.x) / r.z, 0.0f, 1.0f);
  // On a bar starting at pixel 100 and 200 wide, a pointer at 150 gives t = 0.25, which is 2.5 for
  // a range of 0 to 10.
  SetValue(minValue + t * (maxValue - minValue));
}

}  // namespace engine
