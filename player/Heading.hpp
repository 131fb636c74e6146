#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace menagerie {

/// Compass heading of a world direction's horizontal part in degrees, clockwise from world
/// forward (+z): +x is 90. A direction with no horizontal part heads 0.
float HeadingOf(glm::vec3 worldDirection);
/// The rotation that faces `yawDegrees` (see HeadingOf), upright.
glm::quat YawRotation(float yawDegrees);
/// `from` turned towards `to` by at most `maxDegrees`.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);

}  // namespace menagerie
