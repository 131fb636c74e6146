// The scripted player's ways about: the jeep, the doors to the hub and the hub itself.
#include "AutoPlayer.hpp"

#include <limits>

#include <glm/geometric.hpp>

#include "SceneLookup.hpp"
#include "animals/AnimalAI.hpp"
#include "animals/JeepCatcher.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/SceneAdditiveManager.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "player/Player.hpp"
#include "player/ZoneEnterJeep.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuGame.hpp"
#include "world/DoorTransi.hpp"
#include "world/HubPlots.hpp"
#include "world/MapTransi.hpp"
#include "world/PlayerTransi.hpp"

namespace menagerie {

using scene_lookup::All;

namespace {

// Seconds the keeper may take to reach the entry zone before the ride is given up for now.
constexpr float kBoardingSeconds = 60.0f;

int CaughtIn(const CatcherBehaviour& bag) {
  int caught = 0;
  for (const auto& animal : bag.animals()) caught += animal && animal->isCatch ? 1 : 0;
  return caught;
}

/// The jeep the keeper sits in (one boarded on the way somewhere, the super jeep too), else the
/// ordinary jeep.
JeepController* RiddenOrOrdinaryJeep() {
  JeepController* ordinary = nullptr;
  for (JeepController* jeep : All<JeepController>()) {
    if (jeep->playerIsInJeep && jeep->parking) return jeep;
    if (!jeep->isJeep4K && jeep->parking && !ordinary) ordinary = jeep;
  }
  return ordinary;
}

/// The hub's button whose click calls `method` of the hub, or null.
const engine::Button* HubButton(const char* method) {
  // The match is on the names held in the click bindings, so if no binding names the method,
  // PlayHub gets null and taps nothing.
  for (const engine::Button* button : All<engine::Button>())
    for (const auto& binding : button->onClick.bindings())
      if (binding.component == "MapTransi" && binding.method == method) return button;
  return nullptr;
}

}  // namespace

bool AutoPlayer::RideJeep(const Player& keeper, MenuGame* hud) {
  JeepController* jeep = RiddenOrOrdinaryJeep();
  const auto end = [this] {
    ride_ = Ride::None;
    lastRideEnded_ = clock_;
    return false;
  };
  if (!jeep) return ride_ == Ride::None ? false : end();
  const glm::vec3 at = keeper.transform().position();
  switch (ride_) {
    case Ride::None: {
      // A jeep boarded by walking through its entry zone is driven back to its bay.
      if (jeep->playerIsInJeep) {
        Park();
        return true;
      }
      // With the bag penned first, so the pens have room for what the jeep brings.
      const PlayerCatch* bag = keeper.GetComponentInChildren<PlayerCatch>(true);
      if (keeper.level() < ZoneEnterJeep::MIN_LEVEL || clock_ - lastRideEnded_ < kRidePause ||
          (bag && CaughtIn(*bag) >= bag->maximumCapacity / 2))
        return false;
      ride_ = Ride::Boarding;
      rideStarted_ = clock_;
      [[fallthrough]];
    }
    case Ride::Boarding: {
      if (jeep->playerIsInJeep) {
        ride_ = Ride::Driving;
        rideStarted_ = clock_;
        return true;
      }
      const ZoneEnterJeep* entry = jeep->parking->GetComponentInChildren<ZoneEnterJeep>();
      if (!entry || clock_ - rideStarted_ > kBoardingSeconds) return end();
      steer_.Toward(at, entry->transform().position(), 0.3f);
      return true;
    }
    case Ride::Driving: {
      const JeepCatcher* bag = jeep->GetComponentInChildren<JeepCatcher>(true);
      if (!bag) {
        Park();
        return true;
      }
      for (const auto& animal : bag->animals())
        if (animal && !animal->isCatch && !animal->isLocked()) {
          steer_.Toward(jeep->transform().position(), animal->transform().position(), 1.0f);
          return true;
        }
      AnimalAI* prey = bag->CheckIsFull() || clock_ - rideStarted_ > kRideSeconds
                           ? nullptr
                           : NearestPrey(jeep->transform().position(), keeper.level(), bag);
      if (!prey) {
        Park();
        return true;
      }
      steer_.Toward(jeep->transform().position(), prey->transform().position(), 1.0f);
      return true;
    }
    case Ride::Parking:
      if (!jeep->playerIsInJeep) return end();
      if (hud && hud->gButtonJeep && hud->gButtonJeep->activeInHierarchy()) {
        steer_.Release();
        if (const auto* button = hud->gButtonJeep->GetComponent<engine::Button>()) finger_.Tap(*button);
      } else if (clock_ - parkingSince_ > kParkingSeconds) {
        // A jeep that never left its bay, or circles in it, gets no button there: out and in
        // again, as a person would.
        StepOut(jeep->transform().position(), jeep->parking->transform().position(), kJeepStepOut);
        parkingSince_ = clock_;
      } else {
        steer_.Toward(jeep->transform().position(), jeep->parking->transform().position(), 0.5f);
      }
      return true;
  }
  return false;
}

void AutoPlayer::Park() {
  ride_ = Ride::Parking;
  parkingSince_ = clock_;
}

bool AutoPlayer::HeadForHub(const Game& game, const Player& keeper) {
  const bool ab = game.ABReduceOfThreeEnclosurePerZone();
  const int scene = engine::SceneManager::GetActiveScene().buildIndex();
  // On scene 3 outside the A/B sample, next is 4; in the sample the offset comes off first. A
  // scene numbered below the offset gives 0 or less, which means no trip.
  const int next = (ab ? scene - HubPlots::AB_SCENE_OFFSET : scene) + 1;
  if (next <= 0 || HubPlots::IsLocked(next, keeper.level(), ab) || tripFor_ == next) return false;
  const glm::vec3 at = keeper.transform().position();
  DoorTransi* door = nullptr;
  float doorDistance = std::numeric_limits<float>::max();
  for (DoorTransi* d : All<DoorTransi>())
    if (const float distance = glm::distance(d->transform().position(), at); distance < doorDistance) {
      door = d;
      doorDistance = distance;
    }
  if (!door) return false;
  const auto* box = door->GetComponent<engine::BoxCollider>();
  // Set on reaching the door, so a walk cut short by another errand is taken up again later.
  if (steer_.Toward(at, door->transform().TransformPoint(box ? box->center : glm::vec3(0.0f)), 0.3f)) tripFor_ = next;
  return true;
}

void AutoPlayer::PlayHub() {
  steer_.Release();
  // What was remembered about the map starts afresh for the next one. tripFor_ is kept, or the
  // same opening would send the keeper back here again.
  ride_ = Ride::None;
  deskVisited_ = false;
  penning_ = false;
  const MapTransi* hub = scene_lookup::First<MapTransi>();
  // Taps land only once the loading curtain has gone, and a press of go that came to nothing
  // (the travel starts after an advertisement) is tried again after a while.
  const SceneAdditiveManager* switcher = SceneAdditiveManager::Instance();
  if (!hub || !hub->playerTransi || (switcher && switcher->fadeValue() > 0.0f)) return;
  if (goPressedAt_ && clock_ - *goPressedAt_ < kGoRetrySeconds) return;
  // The furthest plot the keeper's level opens.
  KLManager* publisher = KLManager::Instance();
  const bool ab = publisher && publisher->abTestingManager().IsPlayerSample(DataManager::AB_REDUCE_OF_THREE_ENCLOSURE_PER_ZONE);
  int target = 0;
  // Runs to the end instead of stopping at a locked plot: with 0, 1 and 3 open, target is 3. With
  // none open it stays 0.
  for (int plot = 0; plot < static_cast<int>(hub->plotTab.size()); ++plot)
    if (!HubPlots::IsLocked(plot, hub->playerTransi->level, ab)) target = plot;
  const engine::Button* button = HubButton(hub->iterationMap == target ? "Go" : "SwitchRight");
  // Tap refuses during its pause, and just an accepted press of Go starts the kGoRetrySeconds
  // wait; a refused one is tried again on the next frame.
  if (button && finger_.Tap(*button) && hub->iterationMap == target) goPressedAt_ = clock_;
}

}  // namespace menagerie
