#include "world/RandomTreeSizeRot.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

void RandomTreeSizeRot::RandomSizeAndRotation() {
  const float size = engine::Random::Range(MIN_SIZE, MAX_SIZE);
  transform().SetLocalScale(glm::vec3(size));
  const float degrees = engine::Random::Range(0.0f, 360.0f);
  // Turning about the object's own up axis: the extra turn is applied on the right.
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
  transform().SetLocalRotation(transform().localRotation() * turn);
}

}  // namespace menagerie
