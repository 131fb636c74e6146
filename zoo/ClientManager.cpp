#include "zoo/ClientManager.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/EnclosureManager.hpp"
#include "zoo/SellerQueue.hpp"

namespace menagerie {

namespace {
constexpr float kCheckSeconds = 3.0f;
constexpr float kDelayMin = 0.25f;
constexpr float kDelayMax = 2.5f;
constexpr int kVisitorsPerPen = 3;
constexpr int kCapMin = 3;
constexpr int kCapMax = 100;
}  // namespace

void ClientManager::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("seller", &ClientManager::seller)("clientTemplate", &ClientManager::clientTemplate)(
      "transformClientAI", &ClientManager::transformClientAI)("nbMaxClientInShop", &ClientManager::nbMaxClientInShop);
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

void ClientManager::Start() { timer = 0.0f; }

void ClientManager::Update() {
  timer -= engine::Time::deltaTime();
  if (timer > 0.0f) return;
  const int living = transformClientAI ? static_cast<int>(transformClientAI->childCount()) : 0;
  if (living < nbMaxClientInShop) {
    engine::Ref<ClientManager> self = *this;
    InvokeCallback(engine::Random::Range(kDelayMin, kDelayMax), [self] {
      if (self) self->SpawnClient();
    }, false);
    const EnclosureManager* pens = enclosureManager();
    nbMaxClientInShop = std::clamp(kVisitorsPerPen * (pens ? pens->enclosureCount() : 0), kCapMin, kCapMax);
  }
  timer = kCheckSeconds;
}

void ClientManager::SpawnClient() {
  const EnclosureManager* pens = enclosureManager();
  Enclosure* pen = pens ? pens->GetRandomAvailableEnclosure() : nullptr;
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
  if (ClientAI* client = visitor.GetComponent<ClientAI>()) client->SetEnclosureTarget(*pen);
}

}  // namespace menagerie
