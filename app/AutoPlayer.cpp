#include "AutoPlayer.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "animals/AnimalAI.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/Game.hpp"
#include "economy/DropResourceZoo.hpp"
#include "economy/Seller.hpp"
#include "economy/SellerPos.hpp"
#include "economy/StackSeller.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/EnclosureBase.hpp"

namespace menagerie {

namespace {
constexpr float kPressPause = 1.5f;
constexpr float kDeflection = 0.38f;

/// Every live component of type T in the active scene, in hierarchy order.
template <class T>
std::vector<T*> All() {
  std::vector<T*> found;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>()) found.push_back(c);
  return found;
}

template <class T>
T* First() {
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  return nullptr;
}

glm::vec3 PenCentre(const EnclosureBase& pen) {
  const auto* box = pen.GetComponent<engine::BoxCollider>();
  return pen.transform().TransformPoint(box ? box->center : glm::vec3(0.0f));
}

bool HasRoom(const EnclosureBase& pen) {
  const auto held = std::count_if(pen.animalsAI.begin(), pen.animalsAI.end(), [](const auto& a) { return bool(a); });
  return static_cast<std::size_t>(held) < pen.waitingPosAnimalsList.size();
}
}  // namespace

void AutoPlayer::operator()(float frameSeconds) {
  pressCooldown_ = std::max(0.0f, pressCooldown_ - frameSeconds);
  if (tapAt_) {
    // A tap is a press on one frame and a lift on the next.
    engine::Input::InjectPointer(*tapAt_, tapFrame_ == 0);
    if (++tapFrame_ > 1) tapAt_.reset();
    return;
  }
  if (KLManager* publisher = KLManager::Instance()) {
    AdsManager& ads = publisher->adsManager();
    if (ads.IsInterstitialOrRewardedVisible()) {
      ReleaseKeys();
      if (ads.adOnScreen()->canClose()) ads.Close();
      return;
    }
  }
  Play();
}

void AutoPlayer::Tap(const engine::Button& button) {
  if (tapAt_ || pressCooldown_ > 0.0f) return;
  engine::UiSystem::Layout();
  const auto* rect = button.GetComponent<engine::RectTransform>();
  if (!rect) return;
  const glm::vec4 r = rect->screenRect();
  tapAt_ = glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  tapFrame_ = 0;
  pressCooldown_ = kPressPause;
  ReleaseKeys();
}

void AutoPlayer::ReleaseKeys() {
  for (engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D})
    engine::Input::InjectKey(key, false);
}

bool AutoPlayer::GoTo(glm::vec3 goal, float near) {
  const Player* keeper = First<Player>();
  const engine::Camera* camera = engine::Camera::main();
  if (!keeper || !camera) return false;
  glm::vec3 to = goal - keeper->transform().position();
  to.y = 0.0f;
  if (glm::length(to) < near) {
    ReleaseKeys();
    return true;
  }
  glm::vec3 forward = camera->transform().forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) forward = {0.0f, 0.0f, 1.0f};
  forward = glm::normalize(forward);
  const glm::vec3 right(forward.z, 0.0f, -forward.x);
  const glm::vec2 want = glm::normalize(glm::vec2(glm::dot(to, right), glm::dot(to, forward)));
  engine::Input::InjectKey(engine::Key::D, want.x > kDeflection);
  engine::Input::InjectKey(engine::Key::A, want.x < -kDeflection);
  engine::Input::InjectKey(engine::Key::W, want.y > kDeflection);
  engine::Input::InjectKey(engine::Key::S, want.y < -kDeflection);
  return false;
}

void AutoPlayer::Play() {
  Game* game = First<Game>();
  Player* keeper = First<Player>();
  if (!game || !keeper) return;
  if (game->state() != Game::States::Playing) {
    ReleaseKeys();
    if (game->state() == Game::States::Home)
      if (auto* home = First<MenuHome>(); home && home->bPlay && home->gameObject().activeInHierarchy()) Tap(*home->bPlay);
    return;
  }
  auto* hud = First<MenuGame>();
  const glm::vec3 at = keeper->transform().position();

  // Cash first: the pile at the seller, then bills on the ground.
  Seller* seller = First<Seller>();
  if (StackSeller* pile = seller ? seller->stackSeller() : nullptr; pile && pile->count() > 0) {
    GoTo(pile->transform().position(), 0.5f);
    return;
  }
  DropResourceZoo* bill = nullptr;
  float billDistance = std::numeric_limits<float>::max();
  for (DropResourceZoo* b : All<DropResourceZoo>())
    if (b->onGround && !b->isSpent() && glm::distance(b->transform().position(), at) < billDistance) {
      bill = b;
      billDistance = glm::distance(b->transform().position(), at);
    }
  if (bill) {
    GoTo(bill->transform().position(), 0.3f);
    return;
  }

  // Visitors waiting in the queue: serve them.
  if (seller) {
    const bool waiting = std::any_of(seller->ClientsAI.begin(), seller->ClientsAI.end(), [](const auto& c) {
      return c && c->animalAI && !c->havePayed && c->DistanceToTarget() < ClientAI::kArrival;
    });
    if (SellerPos* counter = waiting ? First<SellerPos>() : nullptr) {
      if (GoTo(counter->transform().position(), 0.6f) && hud && hud->gButtonSeller &&
          hud->gButtonSeller->activeInHierarchy() && hud->bButtonSeller)
        Tap(*hud->bButtonSeller);
      return;
    }
  }

  // Animals in the bag: into a pen of their species with room.
  PlayerCatch* bag = keeper->GetComponentInChildren<PlayerCatch>(true);
  const std::vector<EnclosureBase*> pens = All<EnclosureBase>();
  auto penFor = [&pens](const AnimalAI& animal) -> EnclosureBase* {
    for (EnclosureBase* pen : pens)
      if (pen->typeEnclosure == animal.animalType && HasRoom(*pen)) return pen;
    return nullptr;
  };
  if (bag) {
    int caught = 0;
    EnclosureBase* target = nullptr;
    for (const auto& animal : bag->animals())
      if (animal && animal->isCatch) {
        ++caught;
        if (!target) target = penFor(*animal);
      }
    // Off to the pens once the bag is full of caught animals, and until it holds none: a wild
    // animal slipping in and out of the zone on the way must not turn the keeper back and forth.
    if (caught >= bag->maximumCapacity) penning_ = true;
    if (caught == 0 || !target) penning_ = false;
    if (penning_) {
      if (GoTo(PenCentre(*target), 0.8f) && target->playerTrigger && hud && hud->gButtonEnclosure &&
          hud->gButtonEnclosure->activeInHierarchy() && hud->bButtonEnclosure)
        Tap(*hud->bButtonEnclosure);
      return;
    }
  }

  // A catch under way: keep the animal inside the zone until its countdown ends.
  if (bag)
    for (const auto& animal : bag->animals())
      if (animal && !animal->isCatch && !animal->isLocked()) {
        GoTo(animal->transform().position(), 1.0f);
        return;
      }

  // Catch: the nearest wild animal the keeper may catch and has a pen for.
  AnimalAI* prey = nullptr;
  float preyDistance = std::numeric_limits<float>::max();
  for (AnimalAI* animal : All<AnimalAI>()) {
    if (animal->isCatch || animal->level > keeper->level() || (bag && bag->Contains(*animal)) || !penFor(*animal))
      continue;
    const float d = glm::distance(animal->transform().position(), at);
    if (d < preyDistance) {
      prey = animal;
      preyDistance = d;
    }
  }
  if (prey && !(bag && bag->CheckIsFull())) {
    GoTo(prey->transform().position(), 0.8f);
    return;
  }
  ReleaseKeys();
}

}  // namespace menagerie
