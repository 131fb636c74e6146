#include <gtest/gtest.h>

#include <vector>

#include "animals/AnimalCollection.hpp"
#include "economy/DropResourceZoo.hpp"
#include "economy/EconomyComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/Scene.hpp"
#include "game/zoo/ZooFixture.hpp"
#include "zoo/ClientAIMiniZoo.hpp"
#include "zoo/ClientManager.hpp"
#include "zoo/EnclosureCollection.hpp"
#include "zoo/MovementSMMZ.hpp"

using engine::Application;
using menagerie::ClientAIMiniZoo;
using menagerie::DropResourceZoo;

namespace {

class TourVisitorTest : public testing_support::ZooTest {
protected:
  void SetUp() override {
    ZooTest::SetUp();
    menagerie::RegisterEconomyComponents();
    PlayWithCatchZone();
    keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
    seller = &engine::GameObject::Create("Seller").AddComponent<testing_support::FakeSeller>();
    auto& door = engine::GameObject::Create("Entrance");
    door.transform().SetPosition({0.0f, 0.0f, -15.0f});
    seller->entranceAt = door.transform();
    auto& spawnerObject = engine::GameObject::Create("Visitors");
    // Inactive until the seller, the parent for tours and the visitor template are set, so the
    // manager does not start half configured.
    spawnerObject.SetActive(false);
    spawner = &spawnerObject.AddComponent<menagerie::ClientManager>();
    spawner->seller = *seller;
    spawner->nbMaxClientInShop = 0;
    auto& tours = engine::GameObject::Create("Tours");
    tours.transform().SetParent(&spawnerObject.transform(), false);
    spawner->transformClientAIMiniZoo = tours.transform();
    tourTemplate = engine::Resources::Load("Zoo/TourVisitor");
    // Stops the set-up here on a failed load, because the next line reads a component from the
    // template.
    ASSERT_NE(tourTemplate, nullptr);
    spawner->clientMiniZooTemplate = tourTemplate->GetComponent<ClientAIMiniZoo>();
    // The last test lowers this to 0 before it expects visitors; the others leave it high and
    // create their own.
    spawner->timerMiniZoo = 1000.0f;
    game->clientManager = *spawner;
    spawnerObject.SetActive(true);
  }

  /// A collection pen with `points` tour points 3 units apart and `animals` animals in it.
  menagerie::EnclosureCollection& Collection(int points, int animals) {
    auto& object = engine::GameObject::Create("Collection");
    // The pen is activated only after both roots are assigned, so that it finds its spots and tour
    // points when it is enabled.
    object.SetActive(false);
    object.transform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& pen = object.AddComponent<menagerie::EnclosureCollection>();
    auto& spots = engine::GameObject::Create("Spots");
    spots.transform().SetParent(&object.transform(), false);
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("Spot").transform().SetParent(&spots.transform(), false);
    auto& tour = engine::GameObject::Create("Tour");
    tour.transform().SetParent(&object.transform(), false);
    for (int i = 0; i < points; ++i) {
      auto& point = engine::GameObject::Create("Point");
      point.transform().SetParent(&tour.transform(), false);
      // With the pen at x = 10 the points stand at x = 6, with z at 0, 3, 6 and so on.
      point.transform().SetLocalPosition({-4.0f, 0.0f, 3.0f * static_cast<float>(i)});
    }
    pen.rootTargetAnimals = spots.transform();
    pen.rootTargetClient = tour.transform();
    object.SetActive(true);
    // Animals go straight into the list, skipping the bag and the release; what matters to
    // visitors here is how many there are.
    for (int i = 0; i < animals; ++i) pen.animalsAI.emplace_back(Spawn("Deer", {30.0f, 0.0f, 5.0f * static_cast<float>(i)}));
    return pen;
  }

  ClientAIMiniZoo& Tourist(menagerie::EnclosureCollection& pen) {
    // Created at the entrance and under the manager's tour parent, as the pen is then set by hand
    // instead of being picked by the spawner.
    engine::GameObject& object = engine::Instantiate(*tourTemplate, seller->entranceAt->position(),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                     spawner->transformClientAIMiniZoo.get());
    auto& tourist = *object.GetComponent<ClientAIMiniZoo>();
    tourist.SetEnclosureTarget(pen);
    return tourist;
  }

  static std::vector<DropResourceZoo*> Bills() {
    std::vector<DropResourceZoo*> found;
    // Bills lie at the scene root, not under the visitor. The tour test takes the last one found
    // as the newest.
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      if (auto* bill = root->GetComponent<DropResourceZoo>()) found.push_back(bill);
    return found;
  }

  const engine::GameObject* tourTemplate = nullptr;
  testing_support::FakeSeller* seller = nullptr;
  menagerie::ClientManager* spawner = nullptr;
};

}  // namespace

TEST_F(TourVisitorTest, ATourStopsAtEveryPointButTheLastDropsABillAtEachAndLeaves) {
  menagerie::EnclosureCollection& pen = Collection(4, 1);
  // Held as a Ref because the visitor destroys itself at the end; the loop stops when the Ref
  // tests false.
  engine::Ref<ClientAIMiniZoo> tourist = Tourist(pen);
  std::vector<glm::vec3> drops;
  // An upper limit of 3000 steps, one minute at 50 steps a second, so a visitor that gets stuck
  // fails the test instead of hanging it.
  for (int i = 0; i < 50 * 60 && tourist; ++i) {
    const std::size_t before = Bills().size();
    Step();
    // A growing count marks the step in which a bill fell, and its position is noted right then,
    // while it is still near the stop.
    if (Bills().size() > before) drops.push_back(Bills().back()->transform().position());
  }
  EXPECT_FALSE(tourist) << "removed at the entrance";
  // Four points give three bills, since the visitor does not stop at the last one.
  ASSERT_EQ(drops.size(), 3u) << (errors.empty() ? "" : errors.front());
  for (std::size_t i = 0; i < drops.size(); ++i) {
    const glm::vec3 point = pen.waitingPosList[i]->position();
    EXPECT_LT(glm::distance(glm::vec2(drops[i].x, drops[i].z), glm::vec2(point.x, point.z)), 0.6f) << i;
  }
}

TEST_F(TourVisitorTest, ABillIsWorthTheCubeOfAnimalsOnShowPlusTheKeepersLevel) {
  const struct {
    // Animals and level are added and then cubed: 1 + 1 gives 8, and both 3 + 2 and 2 + 3 give
    // 125. Without animals the bill is worth 0, not the 64 that level 4 alone would give.
    int animals, level, value;
  } cases[] = {{1, 1, 8}, {3, 2, 125}, {2, 3, 125}, {0, 4, 0}};
  for (const auto& c : cases) {
    menagerie::EnclosureCollection& pen = Collection(3, c.animals);
    keeper->SetLevel(c.level);
    ClientAIMiniZoo& tourist = Tourist(pen);
    EXPECT_EQ(tourist.DropValue(), c.value) << c.animals << " animals, level " << c.level;
  }
}

TEST_F(TourVisitorTest, ADroppedBillTurnsAtOnceBouncesInPlaceAndThenLies) {
  menagerie::EnclosureCollection& pen = Collection(3, 1);
  ClientAIMiniZoo& tourist = Tourist(pen);
  Step();
  tourist.DropMoney();
  ASSERT_EQ(Bills().size(), 1u);
  DropResourceZoo& bill = *Bills().front();
  EXPECT_EQ(bill.sellPrice, 1);
  EXPECT_FALSE(bill.onGround);
  const glm::vec3 at = tourist.transform().position();
  // Sampled in mid-bounce, where the bill must be over half a unit above the visitor. At 0.55
  // seconds in total it has landed.
  Application::Advance(0.25f);
  EXPECT_GT(bill.transform().position().y, at.y + 0.5f) << "in the air half-way";
  Application::Advance(0.3f);
  EXPECT_TRUE(bill.onGround);
}

TEST_F(TourVisitorTest, TourVisitorsComeOnlyToAPenWithAnimalsAndAtMostFourAtOnce) {
  spawner->SpawnClientMiniZoo();
  EXPECT_EQ(spawner->transformClientAIMiniZoo->childCount(), 0u) << "no collection pen";
  menagerie::EnclosureCollection& empty = Collection(3, 0);
  spawner->SpawnClientMiniZoo();
  EXPECT_EQ(spawner->transformClientAIMiniZoo->childCount(), 0u) << "nothing to see yet";
  // A single animal is enough to turn the same pen from one that draws no visitors into one that
  // does.
  empty.animalsAI.emplace_back(Spawn("Deer", {30.0f, 0.0f, 0.0f}));
  spawner->timerMiniZoo = 0.0f;
  for (int i = 0; i < 4; ++i) {
    spawner->SpawnClientMiniZoo();
  }
  EXPECT_EQ(spawner->transformClientAIMiniZoo->childCount(), 4u);
  spawner->timerMiniZoo = 0.0f;
  Application::Advance(3.0f);
  // At most four rather than exactly four, as a visitor may finish and leave during the three
  // seconds.
  EXPECT_LE(spawner->transformClientAIMiniZoo->childCount(), 4u) << "four about: no fifth is sent";
}
