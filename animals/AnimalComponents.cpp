/*
 * Makes the animal, spawner and catch zone components known to the engine's component registry in
 * a single call.
 */
#include "animals/AnimalComponents.hpp"

#include "animals/AnimalAI.hpp"
#include "animals/AnimalCollection.hpp"
#include "animals/AnimalSpawner.hpp"
#include "animals/CatchArea.hpp"
#include "animals/JeepCatcher.hpp"
#include "animals/PlayerCatch.hpp"
#include "engine/scene/ComponentType.hpp"
#include "player/PlayerComponents.hpp"

namespace menagerie {

void RegisterAnimalComponents() {
  // The player components are registered from here too, so a caller needs only this one call for
  // both layers.
  RegisterPlayerComponents();
  engine::ComponentRegistry::Register<AnimalAI>();
  engine::ComponentRegistry::Register<AnimalCollection>();
  engine::ComponentRegistry::Register<AnimalSpawner>();
  engine::ComponentRegistry::Register<CatchArea>();
  engine::ComponentRegistry::Register<PlayerCatch>();
  engine::ComponentRegistry::Register<JeepCatcher>();
}

}  // namespace menagerie
