/*
 * Serves visitors in turn: spots go out in child order, animals in order of release, and enabling
 * adds the pen to the manager's draw.
 */
#include "zoo/Enclosure.hpp"

#include "animals/AnimalAI.hpp"
#include "zoo/EnclosureManager.hpp"

namespace menagerie {

void Enclosure::Awake() {
  EnclosureBase::Awake();
  waitingPosList.clear();
  if (!rootTargetClient) return;
  for (std::size_t i = 0; i < rootTargetClient->childCount(); ++i)
    waitingPosList.push_back(std::make_shared<WaitingPos>(rootTargetClient->GetChild(i), true));
}

WaitingPosHandle Enclosure::GetWaitingPos() {
  for (const WaitingPosHandle& spot : waitingPosList)
    if (spot->isFree) {
      spot->isFree = false;
      return spot;
    }
  return nullptr;
}

AnimalAI* Enclosure::GetRandomAnimalAI() {
  // Taking an animal also unlists it, so no second visitor gets it; entries destroyed meanwhile
  // are dropped on the way.
  while (!animalsAI.empty()) {
    engine::Ref<AnimalAI> oldest = animalsAI.front();
    animalsAI.erase(animalsAI.begin());
    if (oldest) return oldest.get();
  }
  return nullptr;
}

void Enclosure::Register(EnclosureManager& manager) { manager.enclosureList.emplace_back(*this); }

}  // namespace menagerie
