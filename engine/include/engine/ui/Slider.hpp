#pragma once
#include "engine/scene/Event.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class RectTransform;

/// A horizontal bar showing `value` between minValue and maxValue: the fill rect is stretched
/// from the left to the value's fraction of its parent (its anchors are set every layout).
/// When interactable, pressing or dragging on it moves the value to the pointer.
class Slider final : public Selectable {
public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  Ref<RectTransform> fillRect;
  /// Raised with the new value when it changes.
  Event<float> onValueChanged;

  static void Fields(FieldList& f);

  float value() const { return value_; }
  /// Clamps to [minValue, maxValue]; raises onValueChanged when the value changes.
  void SetValue(float value);
  /// value as a fraction 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;

  /// Layout step: fits the fill rect to the value.
  void ApplyFill() const;

  void OnPointerDown(glm::vec2 position) override { OnPointerDrag(position); }
  void OnPointerDrag(glm::vec2 position) override;
  bool keepsDrags() const override { return true; }

private:
  float value_ = 0.0f;
};

}  // namespace engine
