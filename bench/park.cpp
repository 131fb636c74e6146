// One frame of a busy park with every game behaviour running, next to the same agent and trigger
// work done by the bare engine. The park is the shipped first map with more pens cloned from its
// own, 400 animals of the shipped templates (wandering, penned, following their visitors), 60
// visitors walking their journey through the pens and the seller's queue, and 8 tour visitors
// touring the collection pen; a stand-in keeper walks a round over the cash pile and the tour's
// ground bills. What a player would do (bring animals to the pens, press the seller button) is
// done between frames and left out of the timing, as are the extra visitors sent in to hold the
// numbers.
//
// The bare park then rebuilds what the engine saw at the start of the measured frames: the same
// agents with the same speeds and radii walking comparable routes (wandering near home with the
// same waits, visitor and tour legs between the same points, followers chasing their visitor),
// the same colliders on them and at the same places, and the same keeper round. The figure that
// matters is the ratio: what the game's own logic adds on top of the engine's agent and trigger
// work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "animals/AnimalAI.hpp"
#include "animals/AnimalCollection.hpp"
#include "animals/AnimalComponents.hpp"
#include "core/CoreComponents.hpp"
#include "core/Game.hpp"
#include "economy/EconomyComponents.hpp"
#include "economy/Seller.hpp"
#include "economy/StackSeller.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/render/Camera.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "ui/UiGameComponents.hpp"
#include "publisher/KLManager.hpp"
#include "world/WorldComponents.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/ClientAIMiniZoo.hpp"
#include "zoo/ClientManager.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/EnclosureCollection.hpp"
#include "zoo/EnclosureManager.hpp"
#include "zoo/ZooComponents.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 60 * 45;  // long enough for the visitors' journeys to mix
constexpr int kMeasuredFrames = 60 * 30;
constexpr int kBareWarmupFrames = 60 * 5;
constexpr int kAnimals = 400;
constexpr int kVisitors = 60;
constexpr int kTourVisitors = 8;
// 3 visitors per pen: the spawner's cap then allows exactly the 60.
constexpr int kPens = kVisitors / 3;
constexpr int kPenStock = 4;
constexpr float kGroundSize = 130.0f;
constexpr float kPenRing = 44.0f;
constexpr float kWildRange = 58.0f;
constexpr float kSellerPressSeconds = 3.0f;
constexpr float kKeeperSpeed = 4.0f;
// What a wandering animal does, for the bare park's stand-ins.
constexpr float kWanderRadius = 6.0f;
constexpr float kWanderSpeed = 2.5f;
constexpr float kVisitorStopSeconds = 1.5f;
constexpr float kFollowDistance = 2.0f;
constexpr float kFollowSpeedPerMetre = 3.0f;

const std::vector<std::pair<menagerie::AnimalType, std::string>> kSpecies = {
    {menagerie::AnimalType::Deer, "Deer"},         {menagerie::AnimalType::Fox, "Fox"},
    {menagerie::AnimalType::Wolf, "Wolf"},         {menagerie::AnimalType::Bear, "Bear"},
    {menagerie::AnimalType::Flamingo, "Flamingo"}, {menagerie::AnimalType::RedPanda, "RedPanda"}};

std::vector<engine::GameObject*> Roots() { return engine::SceneManager::GetActiveScene().GetRootGameObjects(); }

template <class T>
std::vector<T*> All(bool includeInactive = false) {
  std::vector<T*> found;
  for (engine::GameObject* root : Roots())
    for (T* c : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
  return found;
}

template <class T>
T* First() {
  const std::vector<T*> found = All<T>(true);
  return found.empty() ? nullptr : found.front();
}

/// The keeper's round, the same in both parks: a kinematic body tagged as the player walking a
/// circle through two points at a steady pace.
class KeeperRound : public engine::Behaviour {
public:
  glm::vec3 centre{0.0f};
  float radius = 10.0f;
  float angle = 0.0f;
  void FixedUpdate() override {
    angle += kKeeperSpeed / radius * engine::Time::deltaTime();
    GetComponent<engine::Rigidbody>()->MovePosition(
        centre + glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)));
  }
};

/// Sets the keeper walking the circle through `a` and `b`.
void SetRound(engine::GameObject& keeper, glm::vec3 a, glm::vec3 b) {
  auto& round = *keeper.GetComponent<KeeperRound>();
  round.centre = 0.5f * (a + b);
  round.centre.y = 0.0f;
  round.radius = std::max(1.0f, 0.5f * glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)));
  keeper.transform().SetPosition(round.centre + glm::vec3(round.radius, 0.0f, 0.0f));
}

void Ground() {
  engine::GameObject::Create("Ground").AddComponent<engine::NavWalkable>().size = {kGroundSize, kGroundSize};
}

// ---- The game's park ------------------------------------------------------------------------

struct GamePark {
  menagerie::Game* game = nullptr;
  menagerie::EnclosureManager* pens = nullptr;
  menagerie::ClientManager* spawner = nullptr;
  menagerie::Seller* seller = nullptr;
  menagerie::EnclosureCollection* collection = nullptr;
  engine::GameObject* keeper = nullptr;
  std::map<const menagerie::Enclosure*, std::string> penSpecies;
  float sellerTimer = kSellerPressSeconds;
};

void RegisterGame() {
  menagerie::RegisterCoreComponents();
  menagerie::RegisterPlayerComponents();
  menagerie::RegisterAnimalComponents();
  menagerie::RegisterZooComponents();
  menagerie::RegisterEconomyComponents();
  menagerie::RegisterWorldComponents();
  menagerie::RegisterUiGameComponents();
}

menagerie::AnimalAI& MakeAnimal(const std::string& species, glm::vec3 at) {
  const engine::GameObject* made = engine::Resources::Load("Animals/" + species);
  if (!made) {
    std::fprintf(stderr, "bench_park: no animal template Animals/%s\n", species.c_str());
    std::exit(1);
  }
  return *engine::Instantiate(*made, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).GetComponent<menagerie::AnimalAI>();
}

int Count(const std::vector<engine::Ref<menagerie::AnimalAI>>& animals) {
  return static_cast<int>(std::count_if(animals.begin(), animals.end(), [](const auto& a) { return bool(a); }));
}

/// The keeper's part, between frames: animals brought to pens running low, the seller button
/// pressed now and then, and visitors sent in while fewer than the park's numbers are about.
void Tend(GamePark& park, float seconds) {
  for (const auto& pen : park.pens->enclosureList) {
    if (!pen) continue;
    const auto free = std::count_if(pen->waitingPosAnimalsList.begin(), pen->waitingPosAnimalsList.end(),
                                    [](const auto& spot) { return spot->isFree; });
    for (int n = Count(pen->animalsAI), added = 0; n < kPenStock && added < free; ++n, ++added) {
      menagerie::AnimalAI& animal = MakeAnimal(park.penSpecies[pen.get()], pen->transform().position());
      animal.isCatch = true;
      animal.DropInEnclosure(pen->transform());
      if (animal.transform().parent() != &pen->transform()) {
        engine::DestroyImmediate(animal.gameObject());
        break;
      }
      animal.SetIdle();
      pen->animalsAI.emplace_back(animal);
    }
  }
  park.sellerTimer -= seconds;
  if (park.sellerTimer <= 0.0f) {
    park.seller->PayQueue();
    park.sellerTimer = kSellerPressSeconds;
  }
  if (static_cast<int>(park.spawner->transformClientAI->childCount()) < kVisitors) park.spawner->SpawnClient();
  if (static_cast<int>(park.spawner->transformClientAIMiniZoo->childCount()) < kTourVisitors)
    park.spawner->SpawnClientMiniZoo();
}

GamePark BuildGamePark() {
  GamePark park;
  RegisterGame();
  auto& publisherObject = engine::GameObject::Create("KLManager");
  publisherObject.SetActive(false);
  auto& publisher = publisherObject.AddComponent<menagerie::KLManager>();
  publisher.configFile.clear();
  publisherObject.SetActive(true);
  menagerie::PublisherConfig config;
  config.interstitialEnabled = false;  // an advertisement would hold the park still
  config.soundEffectsEnabled = false;
  config.vibrationEnabled = false;
  publisher.Configure(config);
  // The shipped meadow as the game opens it, on the home screen with its dressing built; the
  // bench walks its keeper round instead of the joystick.
  engine::SceneManager::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Scenes");
  if (!engine::SceneManager::LoadScene("Meadow")) {
    std::fprintf(stderr, "bench_park: the meadow scene did not load\n");
    std::exit(1);
  }
  engine::Application::Step(kFrame);
  park.game = First<menagerie::Game>();
  menagerie::Player* keeper = First<menagerie::Player>();
  if (!park.game || !park.game->map || !keeper) {
    std::fprintf(stderr, "bench_park: the meadow has no game controller, dressing or keeper\n");
    std::exit(1);
  }
  park.keeper = &keeper->gameObject();
  park.keeper->GetComponent<engine::Rigidbody>()->isKinematic = true;
  park.keeper->AddComponent<KeeperRound>();
  Ground();
  park.pens = First<menagerie::EnclosureManager>();
  park.spawner = First<menagerie::ClientManager>();
  park.seller = First<menagerie::Seller>();
  park.collection = First<menagerie::EnclosureCollection>();
  if (!park.pens || !park.spawner || !park.seller || !park.collection) {
    std::fprintf(stderr, "bench_park: the meadow lacks its pens, spawner, seller or collection pen\n");
    std::exit(1);
  }
  engine::GameObject& mapRoot = park.pens->gameObject();
  // More pens like the map's own, on a ring around it, each taking one of the species in turn.
  std::vector<menagerie::Enclosure*> shipped = All<menagerie::Enclosure>();
  for (int i = static_cast<int>(shipped.size()); i < kPens; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kPens);
    const engine::GameObject& model = shipped[static_cast<std::size_t>(i) % shipped.size()]->gameObject();
    engine::GameObject& copy = engine::Instantiate(model, glm::vec3(kPenRing * std::cos(a), 0.0f, kPenRing * std::sin(a)),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &mapRoot.transform());
    copy.GetComponent<menagerie::Enclosure>()->typeEnclosure = kSpecies[static_cast<std::size_t>(i) % kSpecies.size()].first;
  }
  for (menagerie::Enclosure* pen : All<menagerie::Enclosure>())
    for (const auto& [type, name] : kSpecies)
      if (pen->typeEnclosure == type) park.penSpecies[pen] = name;

  park.game->SetState(menagerie::Game::States::Playing);
  engine::Application::Step(kFrame);  // the map's own animals appear, Starts run
  if (auto* golden = First<menagerie::AnimalCollection>()) {
    golden->isCatch = true;
    park.collection->MoveAnimalToEnclosure(*golden);
  }
  Tend(park, 0.0f);
  // The wild animals, up to the park's number with those of the pens and the map's spawners.
  const int have = static_cast<int>(All<menagerie::AnimalAI>().size());
  const int following = kVisitors * 2 / 3;  // about as many as are walking off with a visitor
  for (int i = have; i < kAnimals - following; ++i)
    MakeAnimal(kSpecies[static_cast<std::size_t>(i) % kSpecies.size()].second,
               {engine::Random::Range(-kWildRange, kWildRange), 0.0f, engine::Random::Range(-kWildRange, kWildRange)});

  const engine::Component* pile = park.seller->stackSeller();
  const glm::vec3 tour = park.collection->GetListPosClient().empty()
                             ? park.collection->transform().position()
                             : park.collection->GetListPosClient().front()->position();
  SetRound(*park.keeper, pile ? pile->transform().position() : park.seller->transform().position(), tour);
  return park;
}

// ---- What the engine saw, and the bare park built from it -------------------------------------

enum class Walk { Wander, Visitor, Tour, Follow, Still };

enum class Shape { Sphere, Box, Capsule };

struct ColliderShot {
  Shape shape = Shape::Sphere;
  bool trigger = false;
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  glm::vec3 size{1.0f};
};

struct BodyShot {
  std::string name;
  Walk walk = Walk::Still;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  float speed = 0.0f;
  float radius = 0.5f;
  float stoppingDistance = 0.0f;
  int leader = -1;  // for a follower: the body it chases
  bool rigidbody = false;
  bool kinematic = false;
  std::vector<ColliderShot> colliders;
};

struct ParkShot {
  std::vector<BodyShot> bodies;
  std::vector<glm::vec3> visitorStops;  // pen visitor spots
  std::vector<glm::vec3> tourStops;
  glm::vec3 entrance{0.0f};
  glm::vec3 queue{0.0f};
  glm::vec3 keeperA{0.0f}, keeperB{0.0f};
};

ColliderShot Shoot(const engine::Collider& c) {
  ColliderShot shot;
  shot.trigger = c.isTrigger;
  shot.center = c.center;
  if (auto* s = dynamic_cast<const engine::SphereCollider*>(&c)) shot.radius = s->radius;
  if (auto* b = dynamic_cast<const engine::BoxCollider*>(&c)) {
    shot.shape = Shape::Box;
    shot.size = b->size;
  }
  if (auto* p = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
    shot.shape = Shape::Capsule;
    shot.radius = p->radius;
  }
  return shot;
}

ParkShot Snapshot(const GamePark& park) {
  ParkShot shot;
  std::map<const engine::GameObject*, int> index;
  std::map<const engine::GameObject*, BodyShot> bodies;
  auto body = [&](const engine::GameObject& o) -> BodyShot& {
    BodyShot& b = bodies[&o];
    b.name = o.name();
    b.position = o.transform().position();
    b.rotation = o.transform().rotation();
    b.scale = o.transform().lossyScale();
    if (const auto* rb = o.GetComponent<engine::Rigidbody>()) {
      b.rigidbody = true;
      b.kinematic = rb->isKinematic;
    }
    return b;
  };
  for (engine::NavMeshAgent* agent : All<engine::NavMeshAgent>()) {
    if (!agent->isActiveAndEnabled()) continue;
    BodyShot& b = body(agent->gameObject());
    b.speed = agent->speed;
    b.radius = agent->radius;
    b.stoppingDistance = agent->stoppingDistance;
    if (agent->GetComponent<menagerie::ClientAI>()) {
      b.walk = Walk::Visitor;
    } else if (agent->GetComponent<menagerie::ClientAIMiniZoo>()) {
      b.walk = Walk::Tour;
    } else if (auto* animal = agent->GetComponent<menagerie::AnimalAI>()) {
      b.walk = animal->target() ? Walk::Follow : Walk::Wander;
      b.speed = kWanderSpeed;
    }
  }
  for (engine::Collider* collider : All<engine::Collider>()) {
    if (!collider->isActiveAndEnabled()) continue;
    // A collider rides on the nearest body above it, as the engine sees it.
    const engine::GameObject* owner = &collider->gameObject();
    for (const engine::Transform* t = &collider->transform(); t; t = t->parent())
      if (bodies.count(&t->gameObject()) || t->GetComponent<engine::Rigidbody>()) {
        owner = &t->gameObject();
        break;
      }
    BodyShot& b = bodies.count(owner) ? bodies[owner] : body(*owner);
    b.colliders.push_back(Shoot(*collider));
  }
  for (auto& [object, b] : bodies) {
    index[object] = static_cast<int>(shot.bodies.size());
    shot.bodies.push_back(b);
  }
  for (auto& [object, i] : index) {
    const auto* animal = object->GetComponent<menagerie::AnimalAI>();
    if (!animal || !animal->target()) continue;
    const auto leader = index.find(&animal->target()->gameObject());
    if (leader != index.end()) shot.bodies[static_cast<std::size_t>(i)].leader = leader->second;
    else shot.bodies[static_cast<std::size_t>(i)].walk = Walk::Wander;
  }
  for (const auto& pen : park.pens->enclosureList)
    if (pen)
      for (const auto& spot : pen->waitingPosList)
        if (spot && spot->transformPos) shot.visitorStops.push_back(spot->transformPos->position());
  for (const auto& point : park.collection->GetListPosClient())
    if (point) shot.tourStops.push_back(point->position());
  if (const engine::Transform* door = park.seller->entrance()) shot.entrance = door->position();
  shot.queue = park.seller->basePos ? park.seller->basePos->transform().position() : park.seller->transform().position();
  const engine::Component* pile = park.seller->stackSeller();
  shot.keeperA = pile ? pile->transform().position() : park.seller->transform().position();
  shot.keeperB = shot.tourStops.empty() ? park.collection->transform().position() : shot.tourStops.front();
  return shot;
}

/// A bare agent's errand: walk a list of legs, stopping a while at the end of each, or wander
/// near home holding its path still while it waits, as the animals do, or chase a leader.
class BareWalker : public engine::Behaviour {
public:
  Walk walk = Walk::Wander;
  glm::vec3 home{0.0f};
  float speed = 2.5f;
  std::vector<glm::vec3> legs;
  std::size_t leg = 0;
  float waitLeft = 0.0f;
  bool walking = false;
  engine::Ref<engine::Transform> leader;

  void Update() override {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (walk == Walk::Follow) {
      if (!leader) return;
      const glm::vec3 to = leader->position();
      const float distance = glm::distance(to, transform().position());
      const bool far = distance > kFollowDistance;
      agent->speed = kFollowSpeedPerMetre * distance;
      if (far) agent->SetDestination(to);
      agent->isStopped = !far;
      return;
    }
    if (walking) {
      if (agent->hasPath() && (walk != Walk::Wander || agent->speed > 0.0f)) return;
      walking = false;
      waitLeft = walk == Walk::Wander ? 0.0f : kVisitorStopSeconds;
    }
    if (walk == Walk::Wander) {
      Wander(*agent);
      return;
    }
    waitLeft -= engine::Time::deltaTime();
    if (waitLeft > 0.0f || legs.empty()) return;
    leg = (leg + 1) % legs.size();
    walking = agent->SetDestination(legs[leg]);
  }

private:
  // Picks a point, holds still on the path for 1 to 8 s, then walks it.
  void Wander(engine::NavMeshAgent& agent) {
    if (waitLeft <= 0.0f) {
      const glm::vec3 p = engine::Random::insideUnitSphere();
      agent.speed = 0.0f;
      agent.SetDestination({home.x + kWanderRadius * p.x, 0.0f, home.z + kWanderRadius * p.z});
      waitLeft = engine::Random::Range(1.0f, 8.0f);
      return;
    }
    waitLeft -= engine::Time::deltaTime();
    if (waitLeft > 0.0f) return;
    agent.speed = speed;
    walking = true;
  }
};

void AddCollider(engine::GameObject& o, const ColliderShot& c) {
  engine::Collider* made = nullptr;
  switch (c.shape) {
    case Shape::Sphere: {
      auto& s = o.AddComponent<engine::SphereCollider>();
      s.radius = c.radius;
      made = &s;
      break;
    }
    case Shape::Box: {
      auto& b = o.AddComponent<engine::BoxCollider>();
      b.size = c.size;
      made = &b;
      break;
    }
    case Shape::Capsule: {
      auto& p = o.AddComponent<engine::CapsuleCollider>();
      p.radius = c.radius;
      made = &p;
      break;
    }
  }
  made->isTrigger = c.trigger;
  made->center = c.center;
}

void BuildBarePark(const ParkShot& shot) {
  Ground();
  std::vector<engine::GameObject*> made;
  std::size_t visitors = 0, tours = 0;
  for (const BodyShot& b : shot.bodies) {
    engine::GameObject& o = engine::GameObject::Create(b.name);
    o.transform().SetPosition(b.position);
    o.transform().SetRotation(b.rotation);
    o.transform().SetLocalScale(b.scale);
    made.push_back(&o);
    if (b.rigidbody) o.AddComponent<engine::Rigidbody>().isKinematic = b.kinematic;
    for (const ColliderShot& c : b.colliders) AddCollider(o, c);
    if (b.walk == Walk::Still) continue;
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    agent.speed = b.speed;
    agent.radius = b.radius;
    agent.stoppingDistance = b.stoppingDistance;
    auto& w = o.AddComponent<BareWalker>();
    w.walk = b.walk;
    w.home = b.position;
    w.speed = b.speed;
    w.waitLeft = engine::Random::Range(0.0f, 8.0f);
    if (b.walk == Walk::Visitor && !shot.visitorStops.empty()) {
      w.legs = {shot.entrance, shot.visitorStops[visitors++ % shot.visitorStops.size()], shot.queue};
      w.leg = visitors % w.legs.size();
      w.waitLeft = 0.0f;
    } else if (b.walk == Walk::Tour) {
      w.legs = shot.tourStops;
      w.legs.push_back(shot.entrance);
      w.leg = tours++ % w.legs.size();
      w.waitLeft = 0.0f;
    }
  }
  for (std::size_t i = 0; i < shot.bodies.size(); ++i)
    if (shot.bodies[i].leader >= 0)
      made[i]->GetComponent<BareWalker>()->leader = made[static_cast<std::size_t>(shot.bodies[i].leader)]->transform();
  // The keeper is a body of the shot like the others; it walks the same round.
  for (engine::GameObject* o : made)
    if (o->name() == "Keeper") {
      o->SetTag("Player");
      o->AddComponent<KeeperRound>();
      SetRound(*o, shot.keeperA, shot.keeperB);
    }
}

// ---- Measuring ------------------------------------------------------------------------------

struct Figures {
  double mean = 0.0, median = 0.0, p95 = 0.0;
};

template <class BetweenFrames>
[[gnu::noinline]] Figures Measure(int frames, BetweenFrames between) {
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    between();
    const auto start = std::chrono::steady_clock::now();
    engine::Application::Step(kFrame);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Figures f;
  for (double m : ms) f.mean += m;
  f.mean /= static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.p95 = ms[static_cast<std::size_t>(0.95 * static_cast<double>(ms.size()))];
  return f;
}

struct Census {
  double animals = 0, walkingAgents = 0, visitors = 0, tours = 0, colliders = 0;
  void Add() {
    animals += static_cast<double>(All<menagerie::AnimalAI>().size());
    int walking = 0;
    for (engine::NavMeshAgent* a : All<engine::NavMeshAgent>()) walking += a->isActiveAndEnabled() ? 1 : 0;
    walkingAgents += walking;
    visitors += static_cast<double>(All<menagerie::ClientAI>().size());
    tours += static_cast<double>(All<menagerie::ClientAIMiniZoo>().size());
    int enabled = 0;
    for (engine::Collider* c : All<engine::Collider>()) enabled += c->isActiveAndEnabled() ? 1 : 0;
    colliders += enabled;
  }
};

void ParkFrame(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("menagerie-bench-park-" + std::to_string(::getpid()));
  // A park that logs errors is not the park meant: its first lines are shown and counted.
  int errors = 0;
  const int listener = engine::Debug::AddListener([&errors](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error && errors++ < 5) std::fprintf(stderr, "bench_park: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    engine::PreferenceStore::SetDataDirectory(data);
    engine::Application::Reset();
    engine::Screen::SetSize(1248, 2688);
    engine::Resources::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Resources");
    engine::Random::InitState(2024);
    GamePark park = BuildGamePark();
    for (int i = 0; i < kWarmupFrames; ++i) {
      Tend(park, kFrame);
      engine::Application::Step(kFrame);
    }
    const ParkShot shot = Snapshot(park);
    Census census;
    int sampled = 0;
    const Figures shown = Measure(kMeasuredFrames, [&] {
      Tend(park, kFrame);
      if (sampled++ % 60 == 0) census.Add();
    });
    // The same park with no camera: nothing is posed or submitted for drawing, which leaves the
    // game's logic on top of the engine's agents and triggers (and the animators and world-space
    // badges the game's objects carry).
    for (engine::Camera* camera : All<engine::Camera>()) camera->SetEnabled(false);
    const Figures game = Measure(kMeasuredFrames, [&] { Tend(park, kFrame); });
    const double samples = (kMeasuredFrames + 59) / 60;
    const double gameCash = park.game->Currency();

    engine::Application::Reset();
    engine::Random::InitState(2024);
    BuildBarePark(shot);
    for (int i = 0; i < kBareWarmupFrames; ++i) engine::Application::Step(kFrame);
    Census bareCensus;
    int bareSampled = 0;
    const Figures bare = Measure(kMeasuredFrames, [&] {
      if (bareSampled++ % 60 == 0) bareCensus.Add();
    });
    engine::Application::Reset();

    const double ratio = game.mean / bare.mean;
    std::printf(
        "park: %.0f animals, %.0f visitors, %.0f tour visitors; %.0f walking agents, %.0f colliders (bare "
        "engine: %.0f agents, %.0f colliders); cash made %.0f\n"
        "  game frame, drawn:     mean %.3f ms (median %.3f, p95 %.3f)\n"
        "  game frame, not drawn: mean %.3f ms (median %.3f, p95 %.3f)\n"
        "  bare engine:           mean %.3f ms (median %.3f, p95 %.3f)\n"
        "  ratio %.2f: the game's logic adds %.0f %% to the engine's agents and triggers (target under 50 %%); "
        "with drawing %.2f\n",
        census.animals / samples, census.visitors / samples, census.tours / samples, census.walkingAgents / samples,
        census.colliders / samples, bareCensus.walkingAgents / samples, bareCensus.colliders / samples, gameCash,
        shown.mean, shown.median, shown.p95, game.mean, game.median, game.p95, bare.mean, bare.median, bare.p95,
        ratio, (ratio - 1.0) * 100.0, shown.mean / bare.mean);
    std::fflush(stdout);
    state.SetIterationTime(game.mean / 1000.0);
    state.counters["drawn_ms"] = shown.mean;
    state.counters["game_ms"] = game.mean;
    state.counters["bare_ms"] = bare.mean;
    state.counters["ratio"] = ratio;
    state.counters["animals"] = census.animals / samples;
    state.counters["visitors"] = census.visitors / samples;
    state.counters["tours"] = census.tours / samples;
    state.counters["errors"] = errors;
  }
  engine::Debug::RemoveListener(listener);
  engine::PreferenceStore::SetDataDirectory({});
  std::filesystem::remove_all(data);
}

BENCHMARK(ParkFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
