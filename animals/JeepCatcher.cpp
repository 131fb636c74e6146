/*
 * Ties a catch zone to its jeep's enter and exit events. Entering switches the zone on; leaving
 * switches it off and moves its animals into the keeper's bag, so they follow the keeper on foot.
 */
#include "animals/JeepCatcher.hpp"

#include "animals/AnimalAI.hpp"
#include "animals/PlayerCatch.hpp"
#include "player/JeepController.hpp"
#include "player/Player.hpp"

namespace menagerie {

void JeepCatcher::Awake() {
  CatcherBehaviour::Awake();
  _jeepController = GetComponentInParent<JeepController>();
  if (JeepController* jeep = _jeepController.get()) {
    CatcherBehaviour* zone = this;
    jeep->OnEnterJeep.AddListener(zone, &CatcherBehaviour::ActiveCatchZone);
    jeep->OnExitJeep.AddListener(zone, &CatcherBehaviour::UnActiveCatchZone);
    jeep->OnExitJeep.AddListener(this, &JeepCatcher::SwitchListAnimalToPlayer);
  }
}

// Each pair of object and method matches one added in Awake, so the jeep holds no listener to a
// destroyed zone.
void JeepCatcher::OnDestroy() {
  CatcherBehaviour::OnDestroy();
  if (JeepController* jeep = _jeepController.get()) {
    CatcherBehaviour* zone = this;
    jeep->OnEnterJeep.RemoveListener(zone, &CatcherBehaviour::ActiveCatchZone);
    jeep->OnExitJeep.RemoveListener(zone, &CatcherBehaviour::UnActiveCatchZone);
    jeep->OnExitJeep.RemoveListener(this, &JeepCatcher::SwitchListAnimalToPlayer);
  }
}

void JeepCatcher::SwitchListAnimalToPlayer() {
  Player* keeper = player();
  PlayerCatch* keeperBag = keeper ? keeper->GetComponentInChildren<PlayerCatch>(true) : nullptr;
  // Without a keeper's bag the animals stay in the jeep's list.
  if (!keeperBag) return;
  auto& bag = keeperBag->animals();
  // Capacity is not checked, so two animals joining a bag of three make five; CheckIsFull compares
  // with >= and still reports it full.
  for (const auto& animal : _animalsAI)
    if (animal) bag.push_back(animal);
  _animalsAI.clear();
  for (const auto& animal : bag)
    if (animal) animal->SetTarget(&keeper->transform());
  // The HUD showed the jeep's bag until now; it shows the keeper's from here on.
  keeperBag->ShowCount();
}

}  // namespace menagerie
