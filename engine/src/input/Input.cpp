/*
 * Gathers pointer and key events and publishes them once a frame, so reads within a frame agree.
 * The On... handlers write the pending fields, BeginFrame copies them into frame_, and the static
 * Input functions read that. Injected events go through the same handlers.
 */
#include "engine/input/Input.hpp"

#include "input/InputModule.hpp"

namespace engine {
namespace {

// Reading input does not create the module; while there is none, an idle state is returned.
const InputModule::FrameState& Frame() {
  static const InputModule::FrameState idle;
  const InputModule* m = InputModule::Existing();
  return m ? m->frame() : idle;
}

std::size_t Bit(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

InputModule& InputModule::Get() { return Modules::Obtain<InputModule>(); }

void InputModule::OnPointer(glm::vec2 position, bool pressed) {
  if (observer_) observer_({InputEvent::Kind::Pointer, position, Key::A, pressed});
  pendingPosition_ = position;
  // Edges are recorded on a change only. A press and release between two frames set both down and
  // up with held false, so a quick click is not lost.
  if (pressed && !pendingHeld_) {
    pendingDown_ = true;
    pendingPressPosition_ = position;
  }
  if (!pressed && pendingHeld_) pendingUp_ = true;
  pendingHeld_ = pressed;
}

void InputModule::OnPointerMove(glm::vec2 position) {
  if (observer_) observer_({InputEvent::Kind::PointerMove, position, Key::A, false});
  pendingPosition_ = position;
}

void InputModule::OnKey(Key key, bool pressed) {
  // The observer is told before the range check and the edge logic, so it also sees repeats and
  // keys that are then ignored.
  if (observer_) observer_({InputEvent::Kind::Key, glm::vec2(0.0f), key, pressed});
  const std::size_t bit = Bit(key);
  if (bit >= kKeyCount) return;
  if (pressed && !pendingKeys_[bit]) pendingKeysDown_[bit] = true;
  if (!pressed && pendingKeys_[bit]) pendingKeysUp_[bit] = true;
  pendingKeys_[bit] = pressed;
}

void InputModule::BeginFrame() {
  frame_.position = pendingPosition_;
  frame_.pressPosition = pendingPressPosition_;
  frame_.held = pendingHeld_;
  frame_.down = pendingDown_;
  frame_.up = pendingUp_;
  // Only a new press clears the mark, so a consumed press still counts as consumed in the frame of
  // its release.
  if (frame_.down) frame_.pressConsumed = false;
  frame_.keys = pendingKeys_;
  frame_.keysDown = pendingKeysDown_;
  frame_.keysUp = pendingKeysUp_;
  // Edges last one frame, while the held state and the position carry over.
  pendingDown_ = pendingUp_ = false;
  pendingKeysDown_.reset();
  pendingKeysUp_.reset();
}

glm::vec2 Input::pointerPosition() { return Frame().position; }
bool Input::pointerHeld() { return Frame().held; }
bool Input::pointerDown() { return Frame().down; }
bool Input::pointerUp() { return Frame().up; }
glm::vec2 Input::pointerPressPosition() { return Frame().pressPosition; }
bool Input::pointerPressConsumed() { return Frame().pressConsumed; }
void Input::ConsumePointerPress() { InputModule::Get().ConsumePress(); }

// The range check comes first, as indexing a bitset out of range is undefined.
bool Input::GetKey(Key key) { return Bit(key) < InputModule::kKeyCount && Frame().keys[Bit(key)]; }
bool Input::GetKeyDown(Key key) {
  return Bit(key) < InputModule::kKeyCount && Frame().keysDown[Bit(key)];
}
bool Input::GetKeyUp(Key key) { return Bit(key) < InputModule::kKeyCount && Frame().keysUp[Bit(key)]; }

void Input::InjectPointer(glm::vec2 position, bool pressed) { InputModule::Get().OnPointer(position, pressed); }
void Input::InjectPointerMove(glm::vec2 position) { InputModule::Get().OnPointerMove(position); }
void Input::InjectKey(Key key, bool pressed) { InputModule::Get().OnKey(key, pressed); }
void Input::SetEventObserver(std::function<void(const InputEvent&)> observer) {
  InputModule::Get().SetObserver(std::move(observer));
}

}  // namespace engine
