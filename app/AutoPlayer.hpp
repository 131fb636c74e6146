#pragma once
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Button;
}

namespace menagerie {

/// A scripted player for unattended runs (soaks, demos, screenshots): before each frame it looks
/// at the park and plays as a thumb would, through the same injected joystick keys and screen
/// taps: it starts the game, catches animals whose species has a pen with room, pens them,
/// serves the visitors at the seller, cashes in the pile and picks up ground cash, and closes
/// advertisements once they can be closed.
class AutoPlayer {
public:
  /// Called before each frame with its length.
  void operator()(float frameSeconds);

private:
  /// Walks towards `goal`; true once within `near` units (the keys are then released).
  bool GoTo(glm::vec3 goal, float near);
  /// Presses and lifts a finger on `button` over the next two frames, unless a tap is under way
  /// or a button was pressed a moment ago.
  void Tap(const engine::Button& button);
  void ReleaseKeys();
  /// One decision: where to walk or what to press this frame.
  void Play();

  std::optional<glm::vec2> tapAt_;
  int tapFrame_ = 0;
  /// Seconds before the next button press is allowed, so one press is not repeated.
  float pressCooldown_ = 0.0f;
  /// Heading for the pens with a full bag.
  bool penning_ = false;
};

}  // namespace menagerie
