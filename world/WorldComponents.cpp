/*
 * Runs one flat list of registrations: core's types first, then the world components, then the
 * binding of the CAM slot. The calls pass no field or method tables; the types declare those
 * themselves, as PlayerItem does in Fields and Methods.
 */
#include "world/WorldComponents.hpp"

#include "core/CoreComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "world/BillboardFX.hpp"
#include "world/Cam.hpp"
#include "world/EmojiFriend.hpp"
#include "world/FollowingFriend.hpp"
#include "world/FollowingFriendSpawner.hpp"
#include "world/GetWorldSpaceCamera.hpp"
#include "world/ItemBase.hpp"
#include "world/ItemCollectible.hpp"
#include "world/ObjectivesManager.hpp"
#include "world/OpenDoor.hpp"
#include "world/PlayerItem.hpp"
#include "world/RandomTint.hpp"
#include "world/RandomTreeSizeRot.hpp"
#include "world/RespawnTrigger.hpp"
#include "world/TriggerItemZone.hpp"
#include "world/WornGear.hpp"
#include "world/Zone.hpp"

namespace menagerie {

void RegisterWorldComponents() {
  RegisterCoreComponents();
  engine::ComponentRegistry::Register<Cam>();
  engine::ComponentRegistry::Register<BillboardFX>();
  engine::ComponentRegistry::Register<RandomTint>();
  engine::ComponentRegistry::Register<GetWorldSpaceCamera>();
  engine::ComponentRegistry::Register<RandomTreeSizeRot>();
  engine::ComponentRegistry::Register<OpenDoor>();
  engine::ComponentRegistry::Register<Zone>();
  engine::ComponentRegistry::Register<RespawnTrigger>();
  engine::ComponentRegistry::Register<ObjectivesManager>();
  // The wearable items are registered as separate concrete types; ItemBase has no entry of its own
  // in this list.
  engine::ComponentRegistry::Register<ItemSkis>();
  engine::ComponentRegistry::Register<ItemIceSkates>();
  engine::ComponentRegistry::Register<ItemBoots>();
  engine::ComponentRegistry::Register<ItemCollectible>();
  engine::ComponentRegistry::Register<PlayerItem>();
  engine::ComponentRegistry::Register<TriggerItemZone>();
  engine::ComponentRegistry::Register<WornGear>();
  engine::ComponentRegistry::Register<FollowingFriend>();
  engine::ComponentRegistry::Register<EmojiFriend>();
  engine::ComponentRegistry::Register<FollowingFriendSpawner>();
  // Cam is already registered at the top of the list when the slot is bound to it. Using another
  // camera class means changing both places.
  KLBehaviour::CAM.Bind<Cam>();
}

}  // namespace menagerie
