/*
 * Flips an on/off value when a press ends inside an interactable toggle. A real change shows or
 * hides the checkmark first and then tells the listeners; setting the same value does nothing.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/scene/GameObject.hpp"

namespace engine {

void Toggle::Fields(FieldList& f) {
  Selectable::Fields(f);
  f("isOn", &Toggle::isOn_)("checkmark", &Toggle::checkmark);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckmark();
  onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckmark() const {
  if (GameObject* mark = checkmark.get(); mark && mark->activeSelf() != isOn_) mark->SetActive(isOn_);
}

void Toggle::OnPointerUp(glm::vec2, bool inside) {
  if (inside && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
