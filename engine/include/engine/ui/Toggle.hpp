#pragma once
#include "engine/scene/Event.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class GameObject;

/// An on/off switch: a click (a press released over it while interactable) flips isOn. The
/// `checkmark` object is active exactly while the toggle is on.
class Toggle final : public Selectable {
public:
  Ref<GameObject> checkmark;
  /// Raised with the new state when it changes, by a click or by SetIsOn.
  Event<bool> onValueChanged;

  static void Fields(FieldList& f);

  bool isOn() const { return isOn_; }
  /// Shows or hides the checkmark; raises onValueChanged when the state changes.
  void SetIsOn(bool on);

  void OnEnable() override { ShowCheckmark(); }
  void OnPointerUp(glm::vec2 position, bool inside) override;

private:
  void ShowCheckmark() const;
  bool isOn_ = false;
};

}  // namespace engine
