#pragma once
#include <glm/vec2.hpp>

namespace engine {

/// Tells a tap from a drag or a long press: the pointer goes down and comes up again within
/// `maxSeconds` and without straying more than `maxDistance` pixels from where it went down.
class TapDetector {
public:
  struct Limits {
    float maxSeconds = 0.25f;
    /// Pixels on screen (callers scale the reference distance to the screen).
    float maxDistance = 12.0f;
  };

  /// Feeds one frame of pointer state at time `now` (seconds); true on the frame a tap ends.
  /// A press that strays too far stops being a tap even if it comes back.
  bool Update(bool down, bool held, bool up, glm::vec2 position, double now, const Limits& limits);

private:
  bool tracking_ = false;
  glm::vec2 start_{0.0f};
  double startTime_ = 0.0;
};

}  // namespace engine
