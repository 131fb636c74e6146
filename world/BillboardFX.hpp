#pragma once
#include <glm/gtc/quaternion.hpp>

#include "core/KLBehaviour.hpp"

namespace menagerie {

/// Keeps an effect turned with the main camera: every frame its world rotation is the camera's
/// rotation times the rotation it had at start.
class BillboardFX : public KLBehaviour {
public:
  glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Start() override;
  void Update() override;
};

}  // namespace menagerie
