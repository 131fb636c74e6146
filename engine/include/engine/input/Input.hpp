#pragma once
#include "engine/input/Keys.hpp"

#include <glm/vec2.hpp>

#include <functional>

namespace engine {

/// One pointer or key event as it came in, from the window or injected.
struct InputEvent {
  enum class Kind : std::uint8_t { Pointer, PointerMove, Key };
  Kind kind = Kind::Pointer;
  /// Pointer and PointerMove.
  glm::vec2 position{0.0f};
  /// Key only.
  Key key = Key::A;
  /// Pointer and Key: pressed (true) or released.
  bool pressed = false;
};

/// The pointer (mouse or touch) and the keyboard as the frame loop sees them.
///
/// Events (from the window or injected) may arrive at any time; the state they produce is taken
/// over at the start of the next frame, so every component reads the same values throughout a
/// frame. A press and a release between two frames report both Down and Up in that frame.
/// Pointer positions are framebuffer pixels from the top-left corner, y down, the same space as
/// Application::screenWidth/screenHeight and UI screen rects.
class Input {
public:
  static glm::vec2 pointerPosition();
  /// The pointer is held down this frame.
  static bool pointerHeld();
  /// The pointer went down (or up) since the previous frame.
  static bool pointerDown();
  static bool pointerUp();
  /// Where the pointer was when it last went down.
  static glm::vec2 pointerPressPosition();

  /// The current press (from the frame the pointer last went down until it next goes down) was
  /// taken by the UI: it began over an element that blocks the pointer. The on-screen joystick
  /// and world taps leave such a press alone.
  static bool pointerPressConsumed();
  /// Marks the current press as taken (the UI calls it in the frame the press begins, before
  /// the joystick and world taps look). A new press starts unconsumed.
  static void ConsumePointerPress();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  /// The single entry points for pointer and key events: the window callbacks call these, and so
  /// do tests and the autoplay player. InjectPointer moves the pointer to `position` and sets
  /// its button state; a press while held or a release while up is just a move.
  static void InjectPointer(glm::vec2 position, bool pressed);
  static void InjectPointerMove(glm::vec2 position);
  static void InjectKey(Key key, bool pressed);

  /// Sees every event passed to the Inject functions, in order, before it takes effect; a run's
  /// recorder writes them down. One observer at a time (an empty function removes it); it goes
  /// with the rest of the input state on Application::Reset.
  static void SetEventObserver(std::function<void(const InputEvent&)> observer);
};

}  // namespace engine
