#include "player/PlayerComponents.hpp"

#include "core/CoreComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "player/Player.hpp"
#include "player/PlayerMovementManager.hpp"

namespace menagerie {

void RegisterPlayerComponents() {
  RegisterCoreComponents();
  engine::ComponentRegistry::Register<Player>();
  engine::ComponentRegistry::Register<PlayerMovementManager>();
  KLBehaviour::PLAYER.Bind<Player>();
}

}  // namespace menagerie
