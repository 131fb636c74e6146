/*
 * Recognises a tap as a press released soon enough and near enough to its start.
 */
#include "engine/input/TapDetector.hpp"

#include <glm/geometric.hpp>

namespace engine {

bool TapDetector::Update(bool down, bool held, bool up, glm::vec2 position, double now,
                         const Limits& limits) {
  if (down) {
    tracking_ = true;
    start_ = position;
    startTime_ = now;
  }
  if (!tracking_) return false;
  // Straying once ends the tracking, even if the pointer returns before release.
  if (glm::distance(position, start_) > limits.maxDistance) tracking_ = false;
  if (now - startTime_ > limits.maxSeconds + 1e-6) tracking_ = false;
  if (up || !held) {
    const bool tap = tracking_ && up;
    tracking_ = false;
    return tap;
  }
  return false;
}

}  // namespace engine
