/*
 * Start records the object's own rotation, and Update combines it with the camera's; frames
 * without a camera leave it unchanged.
 */
#include "world/BillboardFX.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Transform.hpp"
#include "world/Cam.hpp"

namespace menagerie {

void BillboardFX::Start() { originalRotation = transform().rotation(); }

void BillboardFX::Update() {
  Cam* follow = cam();
  if (!follow || !follow->klCamera) return;
  transform().SetRotation(follow->klCamera->transform().rotation() * originalRotation);
}

}  // namespace menagerie
