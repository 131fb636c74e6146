/*
 * Fills the collection pen and keeps its signs in step: they are rechecked at start, for animals
 * caught earlier, and each time an animal moves in.
 */
#include "zoo/EnclosureCollection.hpp"

#include "animals/AnimalCollection.hpp"
#include "zoo/CollectionSign.hpp"
#include "zoo/EnclosureManager.hpp"

namespace menagerie {

void EnclosureCollection::Fields(engine::FieldList& f) {
  EnclosureBase::Fields(f);
  f("collectionSigns", &EnclosureCollection::collectionSigns);
}

void EnclosureCollection::Awake() {
  EnclosureBase::Awake();
  waitingPosList.clear();
  if (!rootTargetClient) return;
  // Tour points are plain transforms without a free flag, so several tour visitors may share one.
  for (std::size_t i = 0; i < rootTargetClient->childCount(); ++i) waitingPosList.emplace_back(rootTargetClient->GetChild(i));
}

void EnclosureCollection::OnEnable() {
  EnclosureBase::OnEnable();
  // Registered before any collection animal of the map starts, so saved ones find their pen.
  CollectionPen::Register(*this);
}

void EnclosureCollection::Start() { CheckUnlock(); }

void EnclosureCollection::MoveAnimalToEnclosure(AnimalCollection& animal) {
  animal.SetPosition(*this);
  animal.SetIdle();
  animalsAI.emplace_back(animal);
  // The arrival alone uncovers nothing: each sign asks its own animal, which must already count as
  // caught by now.
  CheckUnlock();
}

void EnclosureCollection::CheckUnlock() {
  for (const auto& sign : collectionSigns)
    if (sign) sign->CheckUnlock();
}

void EnclosureCollection::Register(EnclosureManager& manager) { manager.enclosureCollection = *this; }

}  // namespace menagerie
