#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.hpp"

namespace engine {

class RectTransform;

/// A UI element the pointer can press (Button, Slider). UiSystem hands it the press when the
/// topmost raycast-target graphic under the pointer belongs to it (is on its object or under
/// it), then the drag, then the release. Pointer positions are screen pixels.
class Selectable : public Behaviour {
public:
  bool interactable = true;

  static void Fields(FieldList& f);

  /// Can be pressed now: enabled, active, interactable and not under a non-interactable group.
  bool IsInteractable() const;
  /// Between the press UiSystem handed it and the release.
  bool pressed() const { return pressed_; }

  virtual void OnPointerDown(glm::vec2 position) { (void)position; }
  virtual void OnPointerDrag(glm::vec2 position) { (void)position; }
  /// `inside`: released over this element (a click), rather than dragged off it.
  virtual void OnPointerUp(glm::vec2 position, bool inside) {
    (void)position;
    (void)inside;
  }
  /// True for elements that read the drag themselves (a Slider), so a ScrollRect around them
  /// does not take the press over when the pointer moves.
  virtual bool keepsDrags() const { return false; }
  /// Extra scale UiSystem applies to the element's rect (press feedback); 1 when at rest.
  virtual float visualScale() const { return 1.0f; }

private:
  friend class UiModule;
  bool pressed_ = false;
};

}  // namespace engine
