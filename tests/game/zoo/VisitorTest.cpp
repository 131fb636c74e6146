/*
 * Runs visitors of the zoo through their visit in simulated time: from the entrance to a spot at a
 * pen, watching, taking an animal, queuing at the seller and walking out. The fixture builds a
 * desk, an entrance and a spawner whose cap of 0 leaves the tests to make visitors by hand. Tests
 * then advance the engine and read a visitor's state name, target and references. The last test
 * drives a state machine alone, through a state that counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/app/Application.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "game/zoo/ZooFixture.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/ClientManager.hpp"
#include "zoo/MovementSM.hpp"
#include "zoo/StateMachine.hpp"

using engine::Application;
using menagerie::AnimalAI;
using menagerie::AnimalType;
using menagerie::ClientAI;

namespace {

class VisitorTest : public testing_support::ZooTest {
protected:
  void SetUp() override {
    ZooTest::SetUp();
    PlayWithCatchZone();
    keeper->transform().SetPosition({-30.0f, 0.0f, -30.0f});
    auto& desk = engine::GameObject::Create("Seller");
    desk.transform().SetPosition({0.0f, 0.0f, -10.0f});
    seller = &desk.AddComponent<testing_support::FakeSeller>();
    auto& door = engine::GameObject::Create("Entrance");
    door.transform().SetPosition({0.0f, 0.0f, -20.0f});
    seller->entranceAt = door.transform();
    auto& spawnerObject = engine::GameObject::Create("Visitors");
    // The object stays inactive until the seller, parent transform, cap and template are set, so
    // the spawner goes live with its fields filled in.
    spawnerObject.SetActive(false);
    spawner = &spawnerObject.AddComponent<menagerie::ClientManager>();
    spawner->seller = *seller;
    spawner->transformClientAI = spawnerObject.transform();
    spawner->nbMaxClientInShop = 0;  // the tests send their own visitors unless they ask for more
    game->clientManager = *spawner;
    visitorTemplate = engine::Resources::Load("Zoo/Visitor");
    ASSERT_NE(visitorTemplate, nullptr);
    spawner->clientTemplate = *visitorTemplate->GetComponent<ClientAI>();
    spawnerObject.SetActive(true);
  }

  /// A visitor of the shipped template made as the spawner makes them, sent to `pen`.
  ClientAI& Visitor(menagerie::Enclosure& pen) {
    engine::GameObject& object = engine::Instantiate(*visitorTemplate, seller->entranceAt->position(),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &spawner->transform());
    auto& client = *object.GetComponent<ClientAI>();
    client.SetEnclosureTarget(pen);
    return client;
  }

  /// A pen holding `animals` animals of its species, released as the keeper would.
  menagerie::Enclosure& StockedPen(int animals, glm::vec3 at = {10.0f, 0.0f, 0.0f}) {
    // Three visitor spots, so a fourth visitor waiting at once would find none free. They lie 4
    // units from the centre, outside the 6 unit box: at the default position the first is at x 10
    // - 1.8 = 8.2, z -4.
    menagerie::Enclosure& pen = MakePen(AnimalType::Deer, at, 4, 3);
    for (int i = 0; i < animals; ++i) {
      AnimalAI& deer = Carry("Deer");
      // Carry has put the deer in the keeper's bag, so it leaves the bag before it is dropped.
      // Appending it below keeps the oldest animal at index 0.
      catcher->Remove(deer);
      deer.DropInEnclosure(pen.transform());
      pen.animalsAI.emplace_back(deer);
    }
    return pen;
  }

  static std::string State(const ClientAI& client) {
    const menagerie::BaseState* state = client.stateMachine()->currentState();
    return state ? state->name : "none";
  }

  /// Steps until `done` holds, at most `seconds`.
  template <class Done>
  static bool StepUntil(Done done, float seconds) {
    // Counts 50 steps to the second, so 20 seconds allow 1000 steps. The condition is tested
    // before each step and once more after the last, so one that already holds costs no step.
    for (int i = 0; i < static_cast<int>(seconds * 50.0f); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  const engine::GameObject* visitorTemplate = nullptr;
  testing_support::FakeSeller* seller = nullptr;
  menagerie::ClientManager* spawner = nullptr;
};

}  // namespace

TEST_F(VisitorTest, AVisitorWalksToItsSpotWatchesTakesTheOldestAnimalAndQueues) {
  menagerie::Enclosure& pen = StockedPen(2);
  AnimalAI* oldest = pen.animalsAI[0].get();
  ClientAI& client = Visitor(pen);
  Step();
  ASSERT_TRUE(client.waitingPos);
  EXPECT_FALSE(client.waitingPos->isFree);
  EXPECT_EQ(State(client), "Moving");
  ASSERT_TRUE(StepUntil([&] { return State(client) == "WaitForChoice"; }, 20.0f));
  EXPECT_LT(client.DistanceToTarget(), ClientAI::kArrival);
  // Kept apart because the visitor gives its spot up later, and the test still has to see it
  // become free.
  const auto spot = client.waitingPos;
  // 1.4 s and then 0.2 s more bracket the 1.5 s of watching: nothing is taken at 1.4 s, the animal
  // is at 1.6 s.
  Application::Advance(1.4f);
  EXPECT_FALSE(client.animalAI) << "1.5 s of watching first";
  Application::Advance(0.2f);
  ASSERT_EQ(client.animalAI.get(), oldest);
  EXPECT_TRUE(spot->isFree);
  EXPECT_EQ(pen.animalsAI.size(), 1u);
  ASSERT_EQ(seller->queue.size(), 1u);
  EXPECT_EQ(client.targetPos, seller->transform().position());
  ASSERT_TRUE(StepUntil([&] { return State(client) == "Idle"; }, 20.0f));
  Application::Advance(2.0f);
  EXPECT_LE(glm::distance(oldest->transform().position(), client.transform().position()), 3.0f)
      << "the animal runs after its visitor";
}

TEST_F(VisitorTest, AVisitorAtAnEmptyPenWaitsUntilAnAnimalArrives) {
  menagerie::Enclosure& pen = StockedPen(0);
  ClientAI& client = Visitor(pen);
  ASSERT_TRUE(StepUntil([&] { return State(client) == "WaitForChoice"; }, 20.0f));
  Application::Advance(10.0f);
  EXPECT_FALSE(client.animalAI);
  EXPECT_EQ(State(client), "WaitForChoice");
  AnimalAI& deer = Carry("Deer");
  catcher->Remove(deer);
  deer.DropInEnclosure(pen.transform());
  pen.animalsAI.emplace_back(deer);
  Application::Advance(1.6f);
  EXPECT_EQ(client.animalAI.get(), &deer);
}

TEST_F(VisitorTest, QueueSlotsLineUpTwoUnitsApartInJoiningOrder) {
  menagerie::Enclosure& pen = StockedPen(3);
  std::vector<ClientAI*> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(&Visitor(pen));
    // Each visitor has to join before the next is made, since the fake desk derives a slot from
    // the queue's length: lengths 1, 2 and 3 give x offsets 0, 2 and 4.
    ASSERT_TRUE(StepUntil([&] { return bool(clients.back()->animalAI); }, 30.0f)) << i;
  }
  const glm::vec3 base = seller->transform().position();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(clients[i]->targetPos, base + glm::vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f)) << i;
}

TEST_F(VisitorTest, APaidVisitorWalksOutEvenFromHalfWayAndLeavesWithItsAnimal) {
  menagerie::Enclosure& pen = StockedPen(1);
  ClientAI& client = Visitor(pen);
  ASSERT_TRUE(StepUntil([&] { return bool(client.animalAI); }, 30.0f));
  Step(10);
  ASSERT_EQ(State(client), "Moving") << "still on its way to the queue";
  // These references turn false once their objects are removed, which the plain reference cannot
  // show; client must not be used after that point.
  engine::Ref<ClientAI> visitor = client;
  engine::Ref<AnimalAI> animal = *client.animalAI;
  client.MoveToEntrance();
  EXPECT_TRUE(client.havePayed);
  EXPECT_EQ(client.targetPos, seller->entranceAt->position());
  ASSERT_TRUE(StepUntil([&] { return !visitor; }, 30.0f));
  Step();
  EXPECT_FALSE(animal) << "removed together";
}

TEST_F(VisitorTest, AVisitorSentToAPenWithoutAFreeSpotTurnsBackAndIsRemoved) {
  // A pen without visitor markers has no spot to offer, so the first step already turns the
  // visitor back.
  menagerie::Enclosure& pen = MakePen(AnimalType::Deer, {10.0f, 0.0f, 0.0f}, 2, 0);
  engine::Ref<ClientAI> visitor = Visitor(pen);
  Step();
  EXPECT_TRUE(visitor->isLeaving());
  EXPECT_TRUE(StepUntil([&] { return !visitor; }, 10.0f));
}

TEST_F(VisitorTest, TheCapIsThreePerPenBetweenThreeAndAHundred) {
  const struct {
    int pens;
    int cap;
  } cases[] = {{0, 3}, {1, 3}, {2, 6}, {40, 100}};
  for (const auto& c : cases) {
    manager->enclosureList.clear();
    for (int i = 0; i < c.pens; ++i) MakePen(AnimalType::Deer, {50.0f, 0.0f, 0.0f}, 1, 1);
    // 1000 is in no row of the table, so a step that left the cap untouched would fail. Zeroing
    // the timer makes the recount due on that step. Two pens give 2 * 3 = 6; forty give 120, held
    // to 100.
    spawner->nbMaxClientInShop = 1000;
    spawner->timer = 0.0f;
    Step();
    EXPECT_EQ(spawner->nbMaxClientInShop, c.cap) << c.pens << " pens";
  }
}

TEST_F(VisitorTest, TheSpawnerSendsAtMostOneVisitorEveryThreeSecondsUpToItsCap) {
  StockedPen(0);
  spawner->nbMaxClientInShop = 3;
  Application::Advance(2.9f);
  EXPECT_LE(spawner->transform().childCount(), 1u);
  // 14.9 s in all is time for more than three visitors at one every three seconds, so a count of 3
  // shows the cap at work. The pen has no animals, so no visitor gets one and moves on to the
  // desk.
  Application::Advance(12.0f);
  EXPECT_EQ(spawner->transform().childCount(), 3u) << "one pen caps the park at 3";
  for (std::size_t i = 0; i < spawner->transform().childCount(); ++i)
    EXPECT_NE(spawner->transform().GetChild(i).GetComponent<ClientAI>()->enclosureTarget(), nullptr);
}

namespace {

/// A machine whose one state counts its enters and exits.
class CountingMachine : public menagerie::StateMachine {
public:
  class Counted : public menagerie::BaseState {
  public:
    explicit Counted(StateMachine& sm) : BaseState("Counted", sm) {}
    void Enter() override { ++enters; }
    void Exit() override { ++exits; }
    int enters = 0, exits = 0;
  };
  Counted state{*this};

protected:
  menagerie::BaseState* GetInitialState() override { return &state; }
};

}  // namespace

TEST_F(VisitorTest, AMachineEntersItsInitialStateAtStartAndReplaysTheCurrentStateWhenAskedForIt) {
  auto& machine = engine::GameObject::Create("Machine").AddComponent<CountingMachine>();
  EXPECT_EQ(machine.currentState(), nullptr);
  Step();
  ASSERT_EQ(machine.currentState(), &machine.state);
  EXPECT_EQ(machine.state.enters, 1);
  // Asking for the state already current is not ignored: it exits and enters again, taking exits
  // from 0 to 1 and enters from 1 to 2.
  machine.ChangeState(machine.state);
  EXPECT_EQ(machine.state.exits, 1);
  EXPECT_EQ(machine.state.enters, 2);
}
