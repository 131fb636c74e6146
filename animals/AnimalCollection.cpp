/*
 * Adds a saved "caught" state to the animal and gives it two ways into the collection pen. A fresh
 * catch goes through DropInEnclosure and the shared release, which ends in OnDropAction, where the
 * state is saved and the pen's signs are refreshed. On a later run OnStartAction reads that state
 * and asks the registered pen to place the animal, and SetPosition does this without repeating the
 * release.
 */
#include "animals/AnimalCollection.hpp"

#include "animals/AnimalPen.hpp"
#include "core/DataManager.hpp"
#include "core/RunStatistics.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

namespace menagerie {

namespace {
// Collection animals stand taller than their wild kin in the pen.
constexpr float kPenScale = 1.5f;
constexpr float kScaleSeconds = 0.5f;
}  // namespace

void AnimalCollection::Fields(engine::FieldList& f) {
  AnimalAI::Fields(f);
  f("uniqueId", &AnimalCollection::uniqueId, engine::kRequired);
}

void AnimalCollection::Awake() {
  AnimalAI::Awake();
  animalType = AnimalType::Collection;
}

// Without a data manager the animal counts as not caught and starts out wild.
bool AnimalCollection::isCaught() const {
  const DataManager* data = dataManager();
  return data && data->GetAnimalCollectionIsCaught(uniqueId);
}

void AnimalCollection::SetIsCaught(bool value) {
  if (DataManager* data = dataManager()) data->SetAnimalCollectionIsCaught(uniqueId, value);
}

// No price is computed here, unlike in the base method, so amountMoney keeps the value it was
// given.
void AnimalCollection::OnStartAction() {
  startScale = transform().localScale();
  startPosition = transform().position();
  if (!isCaught()) return;
  if (CollectionPen* pen = CollectionPen::current()) pen->MoveAnimalToEnclosure(*this);
  // Set even when no pen is registered: catch zones then ignore the animal, and with no target it
  // does not move.
  isCatch = true;
}

void AnimalCollection::DropInEnclosure(engine::Transform& pen) {
  auto* collection = pen.GetComponent<CollectionPen>();
  if (!collection) return;
  // The scale is absolute, so the animal ends at 1.5 whatever its startScale was.
  ReleaseOnto(pen, collection->GetWaitingAnimalPos(), glm::vec3(kPenScale));
}

void AnimalCollection::OnDropAction() {
  // Saved before CheckUnlock, so the flag is already written when the signs refresh.
  SetIsCaught(true);
  RunStatistics::Add(RunCounter::CollectionAnimals);
  // The release made the animal a child of the pen it was released into.
  engine::Transform* pen = transform().parent();
  if (auto* collection = pen ? pen->GetComponent<CollectionPen>() : nullptr) collection->CheckUnlock();
}

void AnimalCollection::SetPosition(CollectionPen& pen) {
  // CollectionPen is a plain interface without a transform; the cast reaches the component that
  // implements it, which becomes the parent below.
  auto* penComponent = dynamic_cast<engine::Component*>(&pen);
  if (!penComponent) return;
  WaitingPosHandle spot = pen.GetWaitingAnimalPos();
  if (!spot || !spot->transformPos) return;
  waitingPos = std::move(spot);
  if (_agent) _agent->SetEnabled(false);
  _target = nullptr;
  transform().SetPosition(waitingPos->transformPos->position());
  engine::Tweens::Scale(transform(), glm::vec3(kPenScale), kScaleSeconds).SetEase(engine::EaseType::Linear);
  TurnToRandomYaw();
  transform().SetParent(&penComponent->transform());
}

}  // namespace menagerie
