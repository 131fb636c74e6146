/*
 * Converts directions to yaw angles and yaw angles to rotations, and limits how far a rotation
 * turns in one call.
 */
#include "player/Heading.hpp"

#include <algorithm>
#include <cmath>

namespace menagerie {

float HeadingOf(glm::vec3 d) {
  if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
  return glm::degrees(std::atan2(d.x, d.z));
}

glm::quat YawRotation(float yawDegrees) {
  return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
  // Rounding can push the dot just past 1, where acos gives NaN.
  const float angle = glm::degrees(2.0f * std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)));
  if (angle <= maxDegrees || angle <= 1e-4f) return glm::normalize(to);
  // With 90 degrees to go and 12 allowed, the fraction is about 0.133.
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

}  // namespace menagerie
