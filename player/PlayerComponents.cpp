#include "player/PlayerComponents.hpp"

#include "core/CoreComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "player/Player.hpp"

namespace menagerie {

void RegisterPlayerComponents() {
  RegisterCoreComponents();
  engine::ComponentRegistry::Register<Player>();
  KLBehaviour::PLAYER.Bind<Player>();
}

}  // namespace menagerie
