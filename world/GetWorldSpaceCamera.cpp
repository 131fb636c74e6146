/*
 * Registers a callback that hands the UI system the view and projection matrices of the follow
 * camera's world-UI camera.
 */
#include "world/GetWorldSpaceCamera.hpp"

#include "engine/core/Debug.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"
#include "world/Cam.hpp"

namespace menagerie {

void GetWorldSpaceCamera::Awake() {
  KLBehaviour::Awake();
  if (!GetComponent<engine::Canvas>()) {
    engine::Debug::LogError("GetWorldSpaceCamera on \"{}\": no Canvas on this object (expected a world-space "
                            "canvas beside it)",
                            gameObject().name());
    return;
  }
  Cam* follow = cam();
  if (!follow || !follow->cameraWorldUI) return;
  // The callback captures the camera reference and not this component, so it does not depend on
  // this object's lifetime.
  engine::UiSystem::SetWorldCamera([camera = follow->cameraWorldUI](engine::UiCameraView& view) {
    if (!camera) return false;
    view.view = camera->worldToCameraMatrix();
    view.projection = camera->projectionMatrix();
    return true;
  });
}

}  // namespace menagerie
