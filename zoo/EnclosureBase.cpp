/*
 * Handles what happens when the keeper brings caught animals to a pen. Entering the trigger volume
 * binds the HUD's pen button, a click starts the release routine, and each pass of that routine
 * moves at most one animal from the bag into animalsAI. playerTrigger links the two sides: the
 * trigger events set it and every pass reads it. Awake builds the animal spots that limit how many
 * animals fit.
 */
#include "zoo/EnclosureBase.hpp"

#include <algorithm>

#include "animals/AnimalAI.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/BagDisplay.hpp"
#include "core/DataManager.hpp"
#include "core/HudAccess.hpp"
#include "core/ShortcutButtons.hpp"
#include "engine/core/Debug.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "player/Player.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "zoo/EnclosureManager.hpp"

namespace menagerie {

namespace {
constexpr float kReleaseInterval = 0.15f;
constexpr float kGrowSeconds = 0.35f;
}  // namespace

void EnclosureBase::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("typeEnclosure", &EnclosureBase::typeEnclosure)(
      "rootTargetAnimals", &EnclosureBase::rootTargetAnimals, engine::kRequired)(
      "rootTargetClient", &EnclosureBase::rootTargetClient, engine::kRequired);
}

void EnclosureBase::Awake() {
  KLBehaviour::Awake();
  waitingPosAnimalsList.clear();
  if (!rootTargetAnimals) {
    engine::Debug::LogError("pen \"{}\": rootTargetAnimals is not set; the pen has no animal spots",
                            gameObject().name());
    return;
  }
  for (std::size_t i = 0; i < rootTargetAnimals->childCount(); ++i)
    waitingPosAnimalsList.push_back(std::make_shared<WaitingPos>(rootTargetAnimals->GetChild(i), true));
}

void EnclosureBase::OnEnable() {
  // The pen grows out of the ground each time it appears.
  transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  engine::Tweens::Scale(transform(), glm::vec3(1.0f), kGrowSeconds).SetEase(engine::EaseType::OutBack);
  // Runs on every enable, so a pen switched off and on registers again.
  if (EnclosureManager* pens = manager()) Register(*pens);
}

EnclosureManager* EnclosureBase::manager() const {
  const Game* controller = game();
  return controller ? dynamic_cast<EnclosureManager*>(controller->enclosureManager.get()) : nullptr;
}

// Hands out the first free spot in child order and marks it taken before returning it, so two
// animals never get the same one. Whoever holds the spot must set isFree again to give it back.
WaitingPosHandle EnclosureBase::GetWaitingAnimalPos() {
  for (const WaitingPosHandle& spot : waitingPosAnimalsList)
    if (spot->isFree) {
      spot->isFree = false;
      return spot;
    }
  return nullptr;
}

PlayerCatch* EnclosureBase::KeeperBag() const {
  const Player* keeper = player();
  return keeper ? keeper->GetComponentInChildren<PlayerCatch>(true) : nullptr;
}

void EnclosureBase::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerTrigger = true;
  auto* buttons = HudAs<ShortcutButtons>(game());
  if (!buttons) return;
  const PlayerCatch* bag = KeeperBag();
  if (bag && bag->count() > 0) buttons->ShowEnclosureButton(true);
  // The click can come after the pen is gone, so the handler keeps a reference and checks it
  // instead of capturing this.
  engine::Ref<EnclosureBase> self = *this;
  buttons->OnClickEnclosureButton(*this, [self] {
    if (self) self->StartCoroutine(self->CheckAnimalBagPlayer());
  });
}

void EnclosureBase::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // This is what ends running releases: each sees the flag on its next pass, so a keeper who is
  // back before then does not interrupt them.
  playerTrigger = false;
  if (auto* buttons = HudAs<ShortcutButtons>(game())) buttons->ShowEnclosureButton(false);
}

engine::Routine EnclosureBase::CheckAnimalBagPlayer() {
  while (ReleaseOne()) co_await engine::WaitForSeconds(kReleaseInterval);
}

// True means "try again later", not "an animal moved": a full pen or a bag without a matching
// animal keeps the routine polling, so it resumes when a spot opens or a catch completes.
bool EnclosureBase::ReleaseOne() {
  if (!playerTrigger) return false;
  PlayerCatch* bag = KeeperBag();
  if (!bag || bag->count() == 0) return false;
  const std::size_t spots = waitingPosAnimalsList.size();
  // Destroyed animals must not use up capacity: with 5 spots and 5 entries, one of them destroyed,
  // 4 remain and another animal fits.
  std::erase_if(animalsAI, [](const auto& a) { return !a; });
  if (animalsAI.size() >= spots) return true;
  // Only animals whose catch has completed go in: one still counting down or locked stays wild.
  AnimalAI* chosen = nullptr;
  for (const auto& animal : bag->animals())
    if (animal && animal->isCatch && animal->animalType == typeEnclosure) {
      chosen = animal.get();
      break;
    }
  if (!chosen) return true;
  chosen->DropInEnclosure(transform());
  // The new parent is the sign that the drop worked. On failure the animal is still in the bag,
  // and ending here avoids logging the error on every pass.
  if (chosen->transform().parent() != &transform()) {
    engine::Debug::LogError("pen \"{}\": no free spot for \"{}\" although the pen is not full",
                            gameObject().name(), chosen->gameObject().name());
    return false;
  }
  chosen->SetIdle();
  // Appending keeps the list in order of release.
  animalsAI.emplace_back(*chosen);
  // The animal is still read for the event below, so leaving the bag must not destroy it.
  bag->Remove(*chosen);
  if (bag->count() == 0)
    if (auto* hud = HudAs<BagDisplay>(game())) hud->DisableStatusCapacity();
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent(
        "release", {{"animal", chosen->gameObject().name()}, {"pen", gameObject().name()},
                    {"animalType", static_cast<int>(chosen->animalType)}});
  CompleteTutorialStep(&DataManager::GetTutoStepThree, &DataManager::SetTutoStepThree);
  return true;
}

}  // namespace menagerie
