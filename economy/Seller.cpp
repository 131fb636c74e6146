/*
 * Lines visitors up at the desk and turns their prices into bills on the cash pile. Visitors are
 * added to ClientsAI, GetPosClient derives a place from the list's length, and PayQueue walks the
 * list, pays through AddMoneyToStack, sends visitors out and drops those marked as having paid.
 * The loops run over copies, so a call that changes ClientsAI cannot upset the iteration.
 */
#include "economy/Seller.hpp"

#include <string>

#include "animals/AnimalAI.hpp"
#include "core/DataManager.hpp"
#include "core/RunStatistics.hpp"
#include "economy/DropResource.hpp"
#include "economy/FloatingText.hpp"
#include "economy/StackSeller.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "zoo/ClientAI.hpp"

namespace menagerie {

namespace {
constexpr float kQueueSpacing = 2.0f;
}  // namespace

void Seller::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("dropTemplate", &Seller::dropTemplate, engine::kRequired)("basePos", &Seller::basePos)(
      "entrance", &Seller::entranceObject, engine::kRequired);
}

void Seller::Awake() {
  KLBehaviour::Awake();
  _stackSeller = GetComponentInChildren<StackSeller>(true);
}

void Seller::AddClientToSellerList(ClientAI& client) { ClientsAI.emplace_back(client); }

// The place follows from the list's length, not from the visitor passed in, so it suits the one
// added last: with 3 queued that is base + 4 along X. The early return also keeps queued - 1 from
// wrapping at 0.
glm::vec3 Seller::GetPosClient(const ClientAI&) const {
  const glm::vec3 base = basePos ? basePos->transform().position() : transform().position();
  const std::size_t queued = ClientsAI.size();
  if (queued <= 1) return base;
  return base + glm::vec3(kQueueSpacing * static_cast<float>(queued - 1), 0.0f, 0.0f);
}

engine::Transform* Seller::entrance() const { return entranceObject ? &entranceObject->transform() : nullptr; }

void Seller::AddMoneyToStack(int amount, glm::vec3 _pos) {
  StackSeller* pile = _stackSeller.get();
  if (!dropTemplate || !pile) {
    engine::Debug::LogError("Seller \"{}\": {} is missing; the payment of {} is not made", gameObject().name(),
                            dropTemplate ? "the cash pile" : "dropTemplate", amount);
  } else if (amount > 0) {
    if (pile->floatingAmount) FloatingText::Pop(*pile->floatingAmount, _pos, FloatingText::Gain(amount));
    // Integer division: 100 gives 6 a bill, so 14 bills hold 84 and the last one 16. A price of 7
    // makes 14 bills of 0 and one of 7.
    const int bill = amount / kBillsPerPrice;
    for (int i = 0; i < kBillsPerPrice; ++i) {
      // The last bill carries what the division leaves, so the bills add up to the price.
      const int value = i + 1 < kBillsPerPrice ? bill : amount - bill * (kBillsPerPrice - 1);
      engine::GameObject& made =
          engine::Instantiate(dropTemplate->gameObject(), _pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      DropResource& drop = *made.GetComponent<DropResource>();
      drop.sellPrice = value;
      // The call returns nothing, so the parent is what shows acceptance: a bill the pile took
      // hangs under rootStack.
      pile->AddObjectToStack(drop);
      if (pile->rootStack && drop.transform().parent() == &pile->rootStack->transform()) continue;
      // A full pile cannot take the bill; its value goes onto the top bill instead of lying
      // out of reach on the ground.
      if (DropResource* top = StackBase::GetLastObjectOf(*pile, ResourceType::All)) top->sellPrice += value;
      engine::DestroyImmediate(made);
    }
  }
  // Runs on every path, so the visitors are sent out even when no bill could be made.
  for (const auto& client : std::vector<engine::Ref<ClientAI>>(ClientsAI))
    if (client) client->MoveToEntrance();
}

void Seller::PayQueue() {
  for (const auto& client : std::vector<engine::Ref<ClientAI>>(ClientsAI)) {
    if (!client || !client->animalAI) continue;
    const int price = client->animalAI->amountMoney;
    if (KLManager* publisher = klManager())
      publisher->analyticsManager().LogEvent(
          "payment", {{"visitor", client->gameObject().name()}, {"animal", client->animalAI->gameObject().name()},
                      {"amount", price}});
    AddMoneyToStack(price, client->transform().position());
    RunStatistics::Add(RunCounter::AnimalsSold);
  }
  // A visitor whose animal is gone has nothing to pay for; it leaves with the others.
  for (const auto& client : std::vector<engine::Ref<ClientAI>>(ClientsAI))
    if (client && !client->havePayed) client->MoveToEntrance();
  CompleteTutorialStep(&DataManager::GetTutoStepFour, &DataManager::SetTutoStepFour);
  // Vanished visitors are dropped along with the paid ones, since GetPosClient counts every entry
  // and would leave a gap for them.
  std::erase_if(ClientsAI, [](const auto& c) { return !c || c->havePayed; });
}

}  // namespace menagerie
