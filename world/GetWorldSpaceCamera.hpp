#pragma once
#include "core/KLBehaviour.hpp"

namespace menagerie {

/// Gives the world-space canvas on its own object the follow camera's world-UI camera. The UI
/// draws every world-space canvas with one camera, so this sets it for all of them; the camera
/// is held by reference and stops drawing world canvases once it is destroyed.
class GetWorldSpaceCamera : public KLBehaviour {
public:
  void Awake() override;
};

}  // namespace menagerie
