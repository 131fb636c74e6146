#pragma once
#include <optional>

#include <glm/vec2.hpp>

namespace engine {
class Button;
}

namespace menagerie {

/// The scripted player's finger: a tap is a press on one frame and a lift on the next, at the
/// centre of the button as laid out on screen, and taps are spaced out so one press is never
/// taken for two.
class ButtonTapper {
public:
  /// Called once before each frame; true while a tap is under way (the frame is the finger's).
  bool Update(float frameSeconds);
  /// Starts a tap on `button` unless one is under way or a button was pressed a moment ago;
  /// true when the tap starts.
  bool Tap(const engine::Button& button);
  /// A tap may start now.
  bool ready() const { return !at_ && cooldown_ <= 0.0f; }

  /// Seconds between two taps.
  static constexpr float kPause = 1.5f;

private:
  std::optional<glm::vec2> at_;
  int frame_ = 0;
  float cooldown_ = 0.0f;
};

}  // namespace menagerie
