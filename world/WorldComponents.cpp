#include "world/WorldComponents.hpp"

#include "core/CoreComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "world/BillboardFX.hpp"
#include "world/Cam.hpp"
#include "world/GetWorldSpaceCamera.hpp"
#include "world/ObjectivesManager.hpp"
#include "world/OpenDoor.hpp"
#include "world/RandomTreeSizeRot.hpp"
#include "world/RespawnTrigger.hpp"
#include "world/Zone.hpp"

namespace menagerie {

void RegisterWorldComponents() {
  RegisterCoreComponents();
  engine::ComponentRegistry::Register<Cam>();
  engine::ComponentRegistry::Register<BillboardFX>();
  engine::ComponentRegistry::Register<GetWorldSpaceCamera>();
  engine::ComponentRegistry::Register<RandomTreeSizeRot>();
  engine::ComponentRegistry::Register<OpenDoor>();
  engine::ComponentRegistry::Register<Zone>();
  engine::ComponentRegistry::Register<RespawnTrigger>();
  engine::ComponentRegistry::Register<ObjectivesManager>();
  KLBehaviour::CAM.Bind<Cam>();
}

}  // namespace menagerie
