/*
 * Turns a drag that starts low enough on the screen, or the arrow and WASD keys, into one
 * direction held in input_. While enabled the stick is registered with UiModule. Tick refreshes
 * input_: a press sets origin_ and shows the base there, later ticks measure the pointer against
 * origin_, and lifting goes through Release. Horizontal and Vertical only read the result, so they
 * are as fresh as the last Tick.
 */
#include "engine/ui/FloatingJoystick.hpp"

#include <cmath>

#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "ui/UiModule.hpp"

namespace engine {

void FloatingJoystick::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("base", &FloatingJoystick::base)("knob", &FloatingJoystick::knob)("handleRange", &FloatingJoystick::handleRange)(
      "areaTop", &FloatingJoystick::areaTop)("snapX", &FloatingJoystick::snapX)("snapY", &FloatingJoystick::snapY);
}

float FloatingJoystick::Snap(float value) {
  // Beyond a third of the way an axis counts as fully on: diagonals still read as both axes.
  constexpr float kSnapDeadZone = 0.33f;
  // With both axes snapping, a diagonal of (0.71, 0.71) reads as (1, 1), while 0.33 exactly still
  // reads as 0.
  return std::abs(value) <= kSnapDeadZone ? 0.0f : (value > 0.0f ? 1.0f : -1.0f);
}

float FloatingJoystick::Horizontal() const { return snapX ? Snap(input_.x) : input_.x; }
float FloatingJoystick::Vertical() const { return snapY ? Snap(input_.y) : input_.y; }

void FloatingJoystick::OnEnable() {
  MakeGraphicsIgnorePointer();
  Show(false);
  UiModule::Get().AddJoystick(*this);
}

void FloatingJoystick::OnDisable() {
  // Ends a drag in progress, so a stick disabled under the thumb does not keep reporting its last
  // direction.
  Release();
  if (UiModule* m = UiModule::Existing()) m->RemoveJoystick(*this);
}

void FloatingJoystick::MakeGraphicsIgnorePointer() {
  // The stick must never hide the ground from itself, or from world taps.
  for (const Ref<RectTransform>* part : {&base, &knob})
    if (RectTransform* rt = part->get())
      for (Graphic* g : rt->gameObject().GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

void FloatingJoystick::Show(bool visible) {
  if (RectTransform* b = base.get()) b->gameObject().SetActive(visible);
}

void FloatingJoystick::Release() {
  dragging_ = false;
  input_ = glm::vec2(0.0f);
  if (RectTransform* k = knob.get()) k->anchoredPosition = glm::vec2(0.0f);
  Show(false);
}

void FloatingJoystick::Tick() {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const float screenHeight = static_cast<float>(Screen::height());

  // areaTop is a fraction of the screen height measured from the top: 0.4 accepts presses in the
  // lower 60 percent.
  if (Input::pointerDown() && !Input::pointerPressConsumed() &&
      Input::pointerPressPosition().y >= areaTop * screenHeight) {
    dragging_ = true;
    origin_ = Input::pointerPressPosition();
    Show(true);
    if (RectTransform* b = base.get(); b && canvas) {
      // The base was hidden, so never placed: place it in its parent to learn where it goes.
      const Transform* parent = b->transform().parent();
      if (const RectTransform* area = parent ? parent->GetComponent<RectTransform>() : nullptr)
        b->Place(area->rect(), area->scale(), glm::vec2(b->transform().localScale()));
      b->MovePivotTo(canvas->ScreenToCanvasPoint(origin_));
    }
  }
  // Tested after the press, so a tap that begins and ends within one frame does not leave the
  // stick dragging.
  if (dragging_ && (Input::pointerUp() || !Input::pointerHeld())) Release();

  if (dragging_) {
    // handleRange is in canvas units and the pointer in pixels: 100 units at scale 2 is 200 pixels
    // of travel. The floor avoids dividing by zero.
    const float range = std::max(handleRange * scale, 1e-3f);
    glm::vec2 v = (Input::pointerPosition() - origin_) / range;
    v.y = -v.y;  // screen y grows down, the stick's up is positive
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    input_ = v;
    // Back in canvas units, so the scale is left out here.
    if (RectTransform* k = knob.get()) k->anchoredPosition = input_ * handleRange;
    // A drag takes precedence over the keys.
    return;
  }
  glm::vec2 keys(0.0f);
  if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) keys.x -= 1.0f;
  if (Input::GetKey(Key::Right) || Input::GetKey(Key::D)) keys.x += 1.0f;
  if (Input::GetKey(Key::Up) || Input::GetKey(Key::W)) keys.y += 1.0f;
  if (Input::GetKey(Key::Down) || Input::GetKey(Key::S)) keys.y -= 1.0f;
  // Opposite keys cancel out, and two at right angles give (0.71, 0.71), so diagonals are no
  // faster.
  input_ = glm::length(keys) > 1.0f ? glm::normalize(keys) : keys;
}

}  // namespace engine
