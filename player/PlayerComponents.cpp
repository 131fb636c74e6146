/*
 * Registers core's component types first, then the six of the keeper and its jeep, and binds the
 * PLAYER slot to Player. A new component type here needs its own Register line before scene files
 * can name it.
 */
#include "player/PlayerComponents.hpp"

#include "core/CoreComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "player/Player.hpp"
#include "player/PlayerMovementManager.hpp"
#include "player/WheelPose.hpp"
#include "player/ZoneEnterJeep.hpp"

namespace menagerie {

void RegisterPlayerComponents() {
  RegisterCoreComponents();
  engine::ComponentRegistry::Register<Player>();
  engine::ComponentRegistry::Register<PlayerMovementManager>();
  engine::ComponentRegistry::Register<JeepController>();
  engine::ComponentRegistry::Register<Parking>();
  engine::ComponentRegistry::Register<ZoneEnterJeep>();
  engine::ComponentRegistry::Register<WheelPose>();
  KLBehaviour::PLAYER.Bind<Player>();
}

}  // namespace menagerie
