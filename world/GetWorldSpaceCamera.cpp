#include "world/GetWorldSpaceCamera.hpp"

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"
#include "world/Cam.hpp"

namespace menagerie {

void GetWorldSpaceCamera::Awake() {
  KLBehaviour::Awake();
  Cam* follow = cam();
  if (!GetComponent<engine::Canvas>() || !follow || !follow->cameraWorldUI) return;
  engine::UiSystem::SetWorldCamera([camera = follow->cameraWorldUI](engine::UiCameraView& view) {
    if (!camera) return false;
    view.view = camera->worldToCameraMatrix();
    view.projection = camera->projectionMatrix();
    return true;
  });
}

}  // namespace menagerie
