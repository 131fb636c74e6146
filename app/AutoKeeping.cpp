// The scripted player's everyday round: cash, visitors, pens and catching.
#include "AutoPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "SceneLookup.hpp"
#include "animals/AnimalAI.hpp"
#include "animals/CatchArea.hpp"
#include "animals/PlayerCatch.hpp"
#include "economy/DropResourceZoo.hpp"
#include "economy/Seller.hpp"
#include "economy/SellerPos.hpp"
#include "economy/StackSeller.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "player/Player.hpp"
#include "ui/MenuGame.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/EnclosureBase.hpp"

namespace menagerie {

using scene_lookup::All;
using scene_lookup::First;

namespace {

// Metres the keeper goes out of its way for a bill on the ground.
constexpr float kBillDetour = 6.0f;
// Seconds of walking to one bill before it counts as out of reach.
constexpr float kBillGiveUp = 8.0f;

glm::vec3 PenCentre(const EnclosureBase& pen) {
  const auto* box = pen.GetComponent<engine::BoxCollider>();
  return pen.transform().TransformPoint(box ? box->center : glm::vec3(0.0f));
}

bool HasRoom(const EnclosureBase& pen) {
  const auto held = std::count_if(pen.animalsAI.begin(), pen.animalsAI.end(), [](const auto& a) { return bool(a); });
  return static_cast<std::size_t>(held) < pen.waitingPosAnimalsList.size();
}

EnclosureBase* PenFor(const AnimalAI& animal, const std::vector<EnclosureBase*>& pens) {
  for (EnclosureBase* pen : pens)
    if (pen->typeEnclosure == animal.animalType && HasRoom(*pen)) return pen;
  return nullptr;
}

// Catches happen only in the wild areas, so an animal that has strayed out of them is left be.
bool InTheWild(glm::vec3 at, const std::vector<CatchArea*>& areas) {
  for (const CatchArea* area : areas) {
    const auto* box = area->GetComponent<engine::BoxCollider>();
    if (!box) continue;
    const glm::vec3 local = area->transform().InverseTransformPoint(at) - box->center;
    if (std::abs(local.x) <= box->size.x * 0.5f && std::abs(local.z) <= box->size.z * 0.5f) return true;
  }
  return false;
}

bool Shown(const engine::Ref<engine::GameObject>& group, const engine::Ref<engine::Button>& button) {
  return group && group->activeInHierarchy() && button;
}

}  // namespace

bool AutoPlayer::CashIn(const Player& keeper, MenuGame*) {
  // The pile at the seller first, then bills on the ground. Stepping onto the pile cashes in
  // what lies there then; what the visitors pay later needs another step onto it, so the keeper
  // moves on and comes back after a while.
  Seller* seller = First<Seller>();
  StackSeller* pile = seller ? seller->stackSeller() : nullptr;
  if (pile && pile->count() > 0 && clock_ - pileReachedAt_ > kPileRevisit) {
    if (steer_.Toward(keeper.transform().position(), pile->transform().position(), 0.5f)) pileReachedAt_ = clock_;
    return true;
  }
  const glm::vec3 at = keeper.transform().position();
  // Visitors drop bills all the time: only those close by are worth the detour.
  std::erase_if(unreachableBills_, [](const auto& b) { return !b; });
  const auto givenUp = [this](const DropResourceZoo* b) {
    return std::any_of(unreachableBills_.begin(), unreachableBills_.end(), [b](const auto& u) { return u.get() == b; });
  };
  DropResourceZoo* bill = nullptr;
  float billDistance = kBillDetour;
  for (DropResourceZoo* b : All<DropResourceZoo>())
    if (b->onGround && !b->isSpent() && !givenUp(b) && glm::distance(b->transform().position(), at) < billDistance) {
      bill = b;
      billDistance = glm::distance(b->transform().position(), at);
    }
  if (!bill) return false;
  if (bill_.get() != bill) {
    bill_ = *bill;
    billSince_ = clock_;
  } else if (clock_ - billSince_ > kBillGiveUp) {
    unreachableBills_.push_back(bill_);
    return false;
  }
  steer_.Toward(at, bill->transform().position(), 0.3f);
  return true;
}

bool AutoPlayer::Serve(const Player& keeper, MenuGame* hud) {
  Seller* seller = First<Seller>();
  if (!seller) return false;
  const bool waiting = std::any_of(seller->ClientsAI.begin(), seller->ClientsAI.end(), [](const auto& c) {
    return c && c->animalAI && !c->havePayed && c->DistanceToTarget() < ClientAI::kArrival;
  });
  SellerPos* counter = waiting ? First<SellerPos>() : nullptr;
  if (!counter) return false;
  const glm::vec3 at = keeper.transform().position();
  if (!steer_.Toward(at, counter->transform().position(), 0.6f)) return true;
  if (hud && Shown(hud->gButtonSeller, hud->bButtonSeller)) {
    ignoredFor_ = 0.0f;
    finger_.Tap(*hud->bButtonSeller);
  } else {
    StepOutIfIgnored(at, counter->transform().position());
  }
  return true;
}

bool AutoPlayer::PenOrCatch(const Player& keeper, MenuGame* hud) {
  PlayerCatch* bag = keeper.GetComponentInChildren<PlayerCatch>(true);
  if (!bag) return false;
  const glm::vec3 at = keeper.transform().position();
  int caught = 0;
  EnclosureBase* target = nullptr;
  const std::vector<EnclosureBase*> pens = All<EnclosureBase>();
  for (const auto& animal : bag->animals())
    if (animal && animal->isCatch) {
      ++caught;
      if (!target) target = PenFor(*animal, pens);
    }
  // Off to the pens once the bag is full of caught animals, and until it holds none: a wild
  // animal slipping in and out of the zone on the way must not turn the keeper back and forth.
  // A bag that was full switches the zone off until the keeper next walks into the wild: with
  // the zone off, the animals go to the pens before the keeper comes back for more.
  if (caught >= bag->maximumCapacity || (caught > 0 && !keeper.isInCatchZone)) penning_ = true;
  if (caught == 0 || !target) penning_ = false;
  if (penning_) {
    if (!steer_.Toward(at, PenCentre(*target), 0.8f)) return true;
    if (target->playerTrigger && hud && Shown(hud->gButtonEnclosure, hud->bButtonEnclosure))
      {
      ignoredFor_ = 0.0f;
      finger_.Tap(*hud->bButtonEnclosure);
    }
    else
      StepOutIfIgnored(at, PenCentre(*target));
    return true;
  }

  // A catch under way: keep the animal inside the zone until its countdown ends.
  if (bag->CheckIsFull()) return false;
  for (const auto& animal : bag->animals())
    if (animal && !animal->isCatch && !animal->isLocked() && animal->countdown().IsActive()) {
      steer_.Toward(at, animal->transform().position(), 1.0f);
      return true;
    }
  AnimalAI* prey = NearestPrey(at, keeper.level(), bag);
  if (!prey) {
    // Nothing left to catch while the bag has room (a spawner refills only once its animals are
    // penned): the pens get what the bag holds.
    if (caught == 0 || !target) return false;
    penning_ = true;
    return true;
  }
  // Standing at an animal that the zone does not take, the keeper steps out and comes back.
  if (steer_.Toward(at, prey->transform().position(), 0.8f)) StepOutIfIgnored(at, prey->transform().position());
  return true;
}

AnimalAI* AutoPlayer::NearestPrey(glm::vec3 at, int level, const CatcherBehaviour* bag) {
  AnimalAI* prey = nullptr;
  float preyDistance = std::numeric_limits<float>::max();
  const std::vector<EnclosureBase*> pens = All<EnclosureBase>();
  const std::vector<CatchArea*> areas = All<CatchArea>();
  for (AnimalAI* animal : All<AnimalAI>()) {
    if (animal->isCatch || animal->level > level || (bag && bag->Contains(*animal)) || !PenFor(*animal, pens) ||
        !InTheWild(animal->transform().position(), areas))
      continue;
    const float d = glm::distance(animal->transform().position(), at);
    if (d < preyDistance) {
      prey = animal;
      preyDistance = d;
    }
  }
  return prey;
}

}  // namespace menagerie
