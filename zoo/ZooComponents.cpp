/*
 * Enters the nine zoo component types in the engine's registry, after the animals' own
 * registration.
 */
#include "zoo/ZooComponents.hpp"

#include "animals/AnimalComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/ClientAIMiniZoo.hpp"
#include "zoo/ClientManager.hpp"
#include "zoo/CollectionSign.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/EnclosureCollection.hpp"
#include "zoo/EnclosureManager.hpp"
#include "zoo/MovementSM.hpp"
#include "zoo/MovementSMMZ.hpp"

namespace menagerie {

void RegisterZooComponents() {
  RegisterAnimalComponents();
  // EnclosureBase has a pure virtual Register and cannot be created, so its two concrete pens are
  // registered instead.
  engine::ComponentRegistry::Register<Enclosure>();
  engine::ComponentRegistry::Register<EnclosureCollection>();
  engine::ComponentRegistry::Register<EnclosureManager>();
  engine::ComponentRegistry::Register<CollectionSign>();
  // The states are not components: each machine creates its own in Awake, so only the machines are
  // listed.
  engine::ComponentRegistry::Register<MovementSM>();
  engine::ComponentRegistry::Register<ClientAI>();
  engine::ComponentRegistry::Register<MovementSMMZ>();
  engine::ComponentRegistry::Register<ClientAIMiniZoo>();
  engine::ComponentRegistry::Register<ClientManager>();
}

}  // namespace menagerie
