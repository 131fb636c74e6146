#pragma once
#include <glm/vec3.hpp>

namespace menagerie {

/// The joystick of the scripted player: the four movement keys, pressed so that the keeper (or
/// the jeep it drives) heads for a point on the ground as the camera sees it. Heading straight
/// at the goal, it notices when the mover stops getting anywhere (a fence, a desk, a parked
/// jeep in the way) and sidesteps for a moment, to the one side and the next time to the other.
class Steering {
public:
  /// Called once before each frame with its length.
  void Tick(float frameSeconds) { frameSeconds_ = frameSeconds; }
  /// Heads from `from` towards `goal`; true once within `near` units on the ground (the keys
  /// are then released). Meant to be called at most once a frame.
  bool Toward(glm::vec3 from, glm::vec3 goal, float near);
  void Release() const;

  /// Seconds of hardly moving that count as stuck, and seconds of a sidestep.
  static constexpr float kStuckSeconds = 0.6f;
  static constexpr float kSidestepSeconds = 1.2f;

private:
  void Press(glm::vec3 direction) const;

  float frameSeconds_ = 0.0f;
  glm::vec3 last_{0.0f};
  float stuckFor_ = 0.0f;
  float sidestepLeft_ = 0.0f;
  float side_ = 1.0f;
};

}  // namespace menagerie
