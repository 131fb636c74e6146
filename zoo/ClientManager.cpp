/*
 * Sends buying visitors and tour visitors into the park on two independent countdowns. When a
 * countdown ends, Update counts the children of that kind's parent transform and, if there is
 * room, schedules one spawn after a random delay. The spawn methods look up the pens and the
 * entrance when the delay is over, so they work with the park as it is then. Awake puts this
 * manager in the Game's clientManager slot, through which visitors find the seller.
 */
#include "zoo/ClientManager.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/ClientAIMiniZoo.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/EnclosureCollection.hpp"
#include "zoo/EnclosureManager.hpp"
#include "zoo/SellerQueue.hpp"

namespace menagerie {

namespace {
// Both check intervals are longer than the longest spawn delay of 2.5 s, so on the same clock a
// scheduled visitor is already counted at the next check.
constexpr float kCheckSeconds = 3.0f;
constexpr float kDelayMin = 0.25f;
constexpr float kDelayMax = 2.5f;
constexpr int kVisitorsPerPen = 3;
constexpr int kCapMin = 3;
constexpr int kCapMax = 100;
constexpr float kTourCheckSeconds = 5.0f;
constexpr float kTourDelayMin = 0.2f;
constexpr float kTourDelayMax = 2.5f;
// A new tour visitor is sent while this many or fewer are about.
constexpr std::size_t kToursAbout = 3;
}  // namespace

void ClientManager::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("seller", &ClientManager::seller, engine::kRequired)(
      "clientTemplate", &ClientManager::clientTemplate, engine::kRequired)(
      "transformClientAI", &ClientManager::transformClientAI)("nbMaxClientInShop", &ClientManager::nbMaxClientInShop)(
      "clientMiniZooTemplate", &ClientManager::clientMiniZooTemplate, engine::kRequired)(
      "transformClientAIMiniZoo", &ClientManager::transformClientAIMiniZoo)(
      "timerMiniZoo", &ClientManager::timerMiniZoo);
}

SellerQueue* ClientManager::sellerQueue() const { return dynamic_cast<SellerQueue*>(seller.get()); }

EnclosureManager* ClientManager::enclosureManager() const {
  const Game* controller = game();
  return controller ? dynamic_cast<EnclosureManager*>(controller->enclosureManager.get()) : nullptr;
}

void ClientManager::Awake() {
  KLBehaviour::Awake();
  if (Game* controller = game()) controller->clientManager = *this;
}

// Zero makes the first Update check for buying visitors at once.
void ClientManager::Start() { timer = 0.0f; }

void ClientManager::Update() {
  timerMiniZoo -= engine::Time::deltaTime();
  if (timerMiniZoo <= 0.0f) {
    // Without a parent transform there is nothing to count, so a tour visitor is scheduled at
    // every check.
    if (!transformClientAIMiniZoo || transformClientAIMiniZoo->childCount() <= kToursAbout) {
      // The delayed call may run after this manager is gone, so it holds a reference and tests it
      // instead of capturing this.
      engine::Ref<ClientManager> self = *this;
      InvokeCallback(engine::Random::Range(kTourDelayMin, kTourDelayMax), [self] {
        if (self) self->SpawnClientMiniZoo();
      }, false);
    }
    timerMiniZoo = kTourCheckSeconds;
  }
  timer -= engine::Time::deltaTime();
  if (timer > 0.0f) return;
  // A missing parent counts as no visitors, so the cap then never holds anyone back unless it is
  // zero or less.
  const int living = transformClientAI ? static_cast<int>(transformClientAI->childCount()) : 0;
  if (living < nbMaxClientInShop) {
    engine::Ref<ClientManager> self = *this;
    InvokeCallback(engine::Random::Range(kDelayMin, kDelayMax), [self] {
      if (self) self->SpawnClient();
    }, false);
    const EnclosureManager* pens = enclosureManager();
    // Worked out after the comparison, so the new cap counts from the next check. No pens give 3,
    // five pens give 15, and forty pens would give 120 but are held to 100.
    nbMaxClientInShop = std::clamp(kVisitorsPerPen * (pens ? pens->enclosureCount() : 0), kCapMin, kCapMax);
  }
  timer = kCheckSeconds;
}

void ClientManager::SpawnClient() {
  const EnclosureManager* pens = enclosureManager();
  Enclosure* pen = pens ? pens->GetRandomAvailableEnclosure() : nullptr;
  // Having no available pen is an ordinary case, so it ends quietly, unlike the missing scene
  // references below.
  if (!pen) return;
  const SellerQueue* desk = sellerQueue();
  const engine::Transform* entrance = desk ? desk->entrance() : nullptr;
  if (!clientTemplate || !entrance) {
    engine::Debug::LogError("ClientManager \"{}\": {} is not set; no visitor comes", gameObject().name(),
                            clientTemplate ? "the seller's entrance" : "clientTemplate");
    return;
  }
  engine::GameObject& visitor = engine::Instantiate(clientTemplate->gameObject(), entrance->position(),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transformClientAI.get());
  // The pen has to be set before the visitor's Start runs, because Start asks it for a waiting
  // spot.
  if (ClientAI* client = visitor.GetComponent<ClientAI>()) client->SetEnclosureTarget(*pen);
}

void ClientManager::SpawnClientMiniZoo() {
  const EnclosureManager* pens = enclosureManager();
  EnclosureCollection* collection = pens ? pens->enclosureCollection.get() : nullptr;
  if (!collection) return;
  // An empty collection gets no tours; DropValue would be 0 at every stop.
  if (std::none_of(collection->animalsAI.begin(), collection->animalsAI.end(), [](const auto& a) { return bool(a); }))
    return;
  const SellerQueue* desk = sellerQueue();
  const engine::Transform* entrance = desk ? desk->entrance() : nullptr;
  if (!clientMiniZooTemplate || !entrance) {
    engine::Debug::LogError("ClientManager \"{}\": {} is not set; no tour visitor comes", gameObject().name(),
                            clientMiniZooTemplate ? "the seller's entrance" : "clientMiniZooTemplate");
    return;
  }
  engine::GameObject& visitor = engine::Instantiate(clientMiniZooTemplate->gameObject(), entrance->position(),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                    transformClientAIMiniZoo.get());
  // Set straight after creation, because the tourist's Start copies its tour points from this pen.
  if (auto* tourist = visitor.GetComponent<ClientAIMiniZoo>()) tourist->SetEnclosureTarget(*collection);
}

}  // namespace menagerie
