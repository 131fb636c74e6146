/*
 * Follows a sale from the visitor queue to the keeper's currency. SetUp wires a desk with its
 * queue points, button zone and pile of bills, and Queued adds visitors who each hold a priced
 * animal. Paying the queue turns the prices into bills on the pile, and the keeper stepping onto
 * the pile turns those bills into currency and log entries. Values are checked at each stage, so
 * an amount lost or counted twice shows up where it happens.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <numeric>
#include <vector>

#include <nlohmann/json.hpp>

#include "animals/AnimalAI.hpp"
#include "economy/DropResourceZoo.hpp"
#include "economy/FloatingText.hpp"
#include "economy/Seller.hpp"
#include "economy/SellerPos.hpp"
#include "economy/StackSeller.hpp"
#include "engine/app/Application.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/Scene.hpp"
#include "game/economy/EconomyFixture.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/ClientManager.hpp"

using engine::Application;
using menagerie::ClientAI;
using menagerie::Seller;

namespace {

class SellerTest : public testing_support::EconomyTest {
protected:
  void SetUp() override {
    EconomyTest::SetUp();
    PlayWithCatchZone();
    keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
    auto& desk = engine::GameObject::Create("Seller");
    desk.SetActive(false);
    desk.transform().SetPosition({0.0f, 0.0f, -10.0f});
    seller = &desk.AddComponent<Seller>();
    seller->dropTemplate = engine::Resources::Load("Economy/Banknote")->GetComponent<menagerie::DropResource>();
    seller->basePos = Point(desk, "Base", {2.0f, 0.0f, -12.0f});
    seller->entranceObject = Point(desk, "Entrance", {0.0f, 0.0f, -25.0f});
    auto& zone = engine::GameObject::Create("Zone");
    zone.transform().SetParent(&desk.transform(), false);
    zone.transform().SetPosition({-4.0f, 0.0f, -10.0f});
    auto& zoneSphere = zone.AddComponent<engine::SphereCollider>();
    zoneSphere.isTrigger = true;
    zoneSphere.radius = 1.5f;
    zone.AddComponent<menagerie::SellerPos>();
    desk.SetActive(true);
    // Sixty slots hold four payments of 15 bills, more than these tests put on the pile.
    pile = &MakeStack<menagerie::StackSeller>({2, 2}, 60, {4.0f, 0.0f, -8.0f});
    pile->transform().SetParent(&desk.transform(), true);
    pile->floatingAmount = const_cast<engine::GameObject*>(engine::Resources::Load("Economy/CashInLabel"));
    // The desk was activated before the pile became its child. Running Awake again after the
    // parenting lets it find the pile.
    seller->Awake();
    auto& spawnerObject = engine::GameObject::Create("Visitors");
    auto& spawner = spawnerObject.AddComponent<menagerie::ClientManager>();
    spawner.seller = *seller;
    // No visitors of the manager's own, so the queue holds just those added by Queued.
    spawner.nbMaxClientInShop = 0;
    game->clientManager = spawner;
    data->SetCurrency(0);
  }

  static engine::GameObject& Point(engine::GameObject& parent, const char* name, glm::vec3 at) {
    auto& point = engine::GameObject::Create(name);
    point.transform().SetParent(&parent.transform(), false);
    point.transform().SetPosition(at);
    return point;
  }

  /// A visitor standing at `at` holding an animal worth `price`, queued at the desk.
  ClientAI& Queued(int price, glm::vec3 at) {
    engine::GameObject& object = engine::Instantiate(*engine::Resources::Load("Zoo/Visitor"), at,
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ClientAI& client = *object.GetComponent<ClientAI>();
    // Made on first use and shared by later visitors of the same test.
    if (!pen) pen = &MakePen(menagerie::AnimalType::Deer, {30.0f, 0.0f, 30.0f}, 4, 8);
    client.SetEnclosureTarget(*pen);
    menagerie::AnimalAI& animal = Spawn("Deer", at + glm::vec3(1.0f, 0.0f, 0.0f));
    // Caught state and price are set by hand, so the visitor can pay without a catch being played
    // out.
    animal.isCatch = true;
    animal.amountMoney = price;
    client.animalAI = animal;
    // Must come before GetPosClient, because the slot depends on the client's place in the queue.
    seller->AddClientToSellerList(client);
    client.targetPos = seller->GetPosClient(client);
    return client;
  }

  int PileValue() const {
    int sum = 0;
    // An empty reference in the pile counts as 0 instead of being followed.
    for (const auto& bill : pile->stackObjects) sum += bill ? bill->sellPrice : 0;
    return sum;
  }

  void StepOntoPile() {
    keeper->transform().SetPosition(pile->transform().position());
    Step(2);
  }

  static std::int64_t LoggedSources() {
    std::int64_t sum = 0;
    std::ifstream in(menagerie::AnalyticsManager::File());
    for (std::string line; std::getline(in, line);) {
      // The log holds one JSON object per line. Only income is added up; payments for zones are
      // sinks and stay out.
      const auto event = nlohmann::json::parse(line);
      if (event.value("event", "") == "resource" && event.value("flow", "") == "source") sum += event.value("amount", 0);
    }
    return sum;
  }

  /// The floating amounts in the park, with what each shows.
  static std::vector<menagerie::FloatingText*> Floating() {
    std::vector<menagerie::FloatingText*> shown;
    // Only root objects are searched, so a label parented to something else would not be found.
    // The pointers go stale once a label has risen and removed itself.
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      if (auto* text = root->GetComponent<menagerie::FloatingText>()) shown.push_back(text);
    return shown;
  }
  static int Heard(const char* clip) { return engine::AudioSystem::Instance().OneShotCount(clip); }

  Seller* seller = nullptr;
  menagerie::StackSeller* pile = nullptr;
  menagerie::Enclosure* pen = nullptr;
};

}  // namespace

// Visitor i is sent to the base point plus 2i along x: with the base at x = 2, the first three go
// to 2, 4 and 6, wherever they stand now.
TEST_F(SellerTest, QueueSlotsStartAtTheBasePointAndStepTwoUnitsAlongX) {
  const glm::vec3 base = seller->basePos->transform().position();
  for (int i = 0; i < 3; ++i) {
    ClientAI& client = Queued(125, {static_cast<float>(i), 0.0f, 0.0f});
    EXPECT_EQ(client.targetPos, base + glm::vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f)) << i;
  }
}

TEST_F(SellerTest, BillsOfOnePriceAddUpToThePriceExactly) {
  // 125 split over 15 bills is 8 each with 5 left over, and 7 is less than one per bill. Both lose
  // value if each bill is simply rounded down.
  for (int price : {125, 1000, 3375, 7}) {
    // Iterates over a copy, so that destroying bills cannot disturb the list being walked.
    for (const auto& bill : std::vector(pile->stackObjects)) engine::DestroyImmediate(bill->gameObject());
    pile->stackObjects.clear();
    seller->AddMoneyToStack(price, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(pile->count(), Seller::kBillsPerPrice) << price;
    EXPECT_EQ(PileValue(), price) << price;
  }
}

TEST_F(SellerTest, AFullPileKeepsTheValueOfTheBillsItCannotTake) {
  menagerie::StackSeller& small = MakeStack<menagerie::StackSeller>({1, 1}, 10, {4.0f, 0.0f, -8.0f});
  small.transform().SetParent(&seller->transform(), true);
  pile->transform().SetParent(nullptr, true);
  // The first pile has to be gone before Awake runs again, so that the small one is the pile the
  // desk finds.
  engine::DestroyImmediate(pile->gameObject());
  seller->Awake();
  ASSERT_EQ(seller->stackSeller(), &small);
  seller->AddMoneyToStack(1000, {0.0f, 0.0f, 0.0f});
  // The price makes 15 bills but there are 10 slots, so the value of the other five has to go into
  // bills that fit.
  EXPECT_EQ(small.count(), 10);
  int sum = 0;
  for (const auto& bill : small.stackObjects) sum += bill->sellPrice;
  EXPECT_EQ(sum, 1000);
}

TEST_F(SellerTest, TheSellerButtonMakesTheWholeQueuePayAndSendsItOut) {
  ClientAI& waiting = Queued(125, seller->basePos->transform().position());
  // Still away from its slot when the button is pressed, yet it pays like the one in place. That
  // makes 2 * 15 = 30 bills worth 125 + 1000.
  ClientAI& walking = Queued(1000, {6.0f, 0.0f, 6.0f});
  keeper->transform().SetPosition({-4.0f, 0.0f, -10.0f});
  Step(2);
  ASSERT_TRUE(hud->sellerButtonShown);
  ASSERT_TRUE(hud->sellerAction);
  hud->sellerAction();
  EXPECT_EQ(pile->count(), 30);
  EXPECT_EQ(PileValue(), 1125);
  EXPECT_TRUE(seller->ClientsAI.empty());
  EXPECT_TRUE(waiting.havePayed);
  EXPECT_TRUE(walking.havePayed);
  EXPECT_EQ(walking.targetPos, seller->entrance()->position());
  EXPECT_TRUE(data->GetTutoStepFour());
  keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
  Step(2);
  EXPECT_FALSE(hud->sellerButtonShown);
}

TEST_F(SellerTest, SteppingOnThePileCashesItInOneBillAFrameAndBooksEveryBill) {
  Queued(125, seller->basePos->transform().position());
  seller->PayQueue();
  // Gives the bills time to land on the pile before the keeper arrives.
  Application::Advance(1.0f);
  StepOntoPile();
  keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
  int frames = 0;
  // The frame limit ends the loop if the pile stops shrinking, and the count check below then
  // fails instead of the test hanging.
  while (pile->count() > 0 && frames < 100) {
    const int before = pile->count();
    Application::Step(1.0f / 60.0f);
    EXPECT_GE(before - pile->count(), 0);
    EXPECT_LE(before - pile->count(), 1) << "one bill a frame";
    ++frames;
  }
  EXPECT_EQ(pile->count(), 0) << "the keeper need not stay on the pile";
  EXPECT_EQ(game->Currency(), 125);
  EXPECT_EQ(LoggedSources(), 125);
  EXPECT_TRUE(data->GetTutoStepFive());
}

TEST_F(SellerTest, GroundBillsPayOnceAndMergeWhenOneFallsOnAnother) {
  auto& grounded = static_cast<menagerie::DropResourceZoo&>(Bill(300, {10.0f, 0.0f, 10.0f}, "GroundBanknote"));
  // Set by hand so that this bill counts as landed and can absorb the other, which drops 0.2 units
  // away.
  grounded.onGround = true;
  // Held as a Ref because the merge destroys this bill, and the test has to see that it is gone.
  engine::Ref<menagerie::DropResource> falling = Bill(200, {10.0f, 0.0f, 10.2f}, "GroundBanknote");
  Step(3);
  EXPECT_FALSE(falling) << "absorbed";
  EXPECT_EQ(grounded.sellPrice, 500);

  keeper->transform().SetPosition({10.0f, 0.0f, 10.0f});
  Step(2);
  EXPECT_EQ(game->Currency(), 500);
  // Leaves and comes back to enter the same spot a second time, which must not pay the 500 again.
  keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
  Step(2);
  keeper->transform().SetPosition({10.0f, 0.0f, 10.0f});
  Step(2);
  EXPECT_EQ(game->Currency(), 500) << "a collected bill pays once";
  EXPECT_EQ(LoggedSources(), 500);
}

TEST_F(SellerTest, WhatIsPaidAndCashedInFloatsAsItsAmountThenGoesAndTheCashInRingsOnce) {
  const glm::vec3 visitorAt = seller->basePos->transform().position();
  Queued(125, visitorAt);
  Queued(1000, visitorAt + glm::vec3(2.0f, 0.0f, 0.0f));
  seller->PayQueue();
  std::vector<std::string> paid;
  for (const auto* text : Floating()) {
    paid.push_back(text->text());
    EXPECT_GT(text->transform().position().y, visitorAt.y) << "over the visitor";
  }
  // The labels are expected in queue order, one per visitor and each with the full price, not one
  // per bill.
  EXPECT_EQ(paid, (std::vector<std::string>{"+125", "+1000"}));
  Application::Advance(1.5f);
  EXPECT_TRUE(Floating().empty()) << "the amounts rose and went";

  StepOntoPile();
  keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
  ASSERT_EQ(Floating().size(), 1u) << "one label over the pile";
  // A Ref, since the label is followed until it removes itself.
  engine::Ref<menagerie::FloatingText> label = *Floating()[0];
  for (int frame = 0; frame < 100 && pile->count() > 0; ++frame) Application::Step(1.0f / 60.0f);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "+1125") << "it counted up the whole pile";
  // One ring for the whole pile of 30 bills, not one for each.
  EXPECT_EQ(Heard("CashRegister"), 1);
  Application::Advance(1.5f);
  EXPECT_FALSE(label);

  auto& bill = static_cast<menagerie::DropResourceZoo&>(Bill(300, {10.0f, 0.0f, 10.0f}, "GroundBanknote"));
  bill.onGround = true;
  Step(2);
  keeper->transform().SetPosition({10.0f, 0.0f, 10.0f});
  Step(2);
  ASSERT_EQ(Floating().size(), 1u);
  EXPECT_EQ(Floating()[0]->text(), "+300");
  // A ground bill is a cash-in of its own, so it adds a second ring.
  EXPECT_EQ(Heard("CashRegister"), 2);
}
