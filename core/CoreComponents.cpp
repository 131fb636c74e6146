/*
 * Registers core's component types, after the publisher's, with the engine's component registry,
 * then ties three shared slots of KLBehaviour to their concrete types.
 */
#include "core/CoreComponents.hpp"

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/Map.hpp"
#include "core/OnScreenKeyboard.hpp"
#include "core/ResourcesManager.hpp"
#include "core/SceneAdditiveManager.hpp"
#include "core/TouchKeyboardHost.hpp"
#include "engine/scene/ComponentType.hpp"
#include "publisher/PublisherComponents.hpp"

namespace menagerie {

void RegisterCoreComponents() {
  RegisterPublisherComponents();
  engine::ComponentRegistry::Register<DataManager>();
  engine::ComponentRegistry::Register<Game>();
  engine::ComponentRegistry::Register<Map>();
  engine::ComponentRegistry::Register<ResourcesManager>();
  engine::ComponentRegistry::Register<SceneAdditiveManager>();
  engine::ComponentRegistry::Register<OnScreenKeyboard>();
  engine::ComponentRegistry::Register<TouchKeyboardHost>();
  // Registering a type does not give it a slot: Map, for one, has none here. A service that needs
  // one needs both lines.
  KLBehaviour::DATAMANAGER.Bind<DataManager>();
  KLBehaviour::GAME.Bind<Game>();
  KLBehaviour::RESOURCESMANAGER.Bind<ResourcesManager>();
}

}  // namespace menagerie
