#pragma once
#include "engine/scene/SceneEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

/// A pressable element: onClick runs when a press that began on the button is released over
/// it while it is interactable. While held it shrinks to `pressedScale` (over `pressSeconds`
/// of real time) and springs back on release; a button that cannot be pressed is drawn grey.
class Button final : public Selectable {
public:
  SceneEvent onClick;
  float pressedScale = 0.92f;
  float pressSeconds = 0.06f;

  static void Fields(FieldList& f);

  void Update() override;
  void OnPointerUp(glm::vec2 position, bool inside) override;
  float visualScale() const override { return scale_; }

private:
  float scale_ = 1.0f;
};

}  // namespace engine
