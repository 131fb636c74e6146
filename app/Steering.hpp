#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace menagerie {

/// The joystick of the scripted player: the four movement keys, pressed so that the keeper (or
/// the jeep it drives) heads for a point on the ground as the camera sees it. It follows the
/// navigation mesh's path round walls and fences, and where that is not enough (a parked jeep,
/// a desk) it notices the mover getting nowhere and sidesteps for a moment, to the one side and
/// the next time to the other.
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
  /// Seconds a path is followed before it is asked for again, and how far the goal may move
  /// before a new path is asked for at once.
  static constexpr float kPathSeconds = 1.0f;
  static constexpr float kGoalMoved = 1.0f;

private:
  void Press(glm::vec3 direction) const;
  /// The point to head for now on the way from `from` to `goal`.
  glm::vec3 Waypoint(glm::vec3 from, glm::vec3 goal);

  float frameSeconds_ = 0.0f;
  glm::vec3 last_{0.0f};
  float stuckFor_ = 0.0f;
  float sidestepLeft_ = 0.0f;
  float side_ = 1.0f;
  std::vector<glm::vec3> corners_;
  std::size_t corner_ = 0;
  glm::vec3 pathGoal_{0.0f};
  float pathAge_ = kPathSeconds;
};

}  // namespace menagerie
