/*
 * Takes animals through wandering, being caught, release into a pen, leaving with a visitor and a
 * second launch, stepping the engine by hand and checking the state after each stage. FakePen
 * plays the pen's part: a releasing animal asks it for a spot and jumps there, and both sides
 * share that spot's isFree flag. Checks right after a call cover what changes at once, while those
 * after an Advance cover what a jump or a timer finishes. Each fixture test calls
 * PlayWithCatchZone first, because that makes the keeper and starts the game the animals live in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "animals/AnimalCollection.hpp"
#include "animals/AnimalPen.hpp"
#include "animals/AnimalSpawner.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/app/Application.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/animals/AnimalFixture.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"

using engine::Application;
using menagerie::AnimalAI;

namespace {

/// A pen with a row of spots, as the animals see one.
class FakePen : public engine::Behaviour, public menagerie::CollectionPen {
public:
  // The handles are shared: an animal keeps the same WaitingPos in its waitingPos, so a flag
  // changed on either side is seen by both.
  std::vector<menagerie::WaitingPosHandle> spots;
  int unlockChecks = 0;
  // Pointers in order of arrival, not owned, so each is good only as long as its animal lives.
  std::vector<menagerie::AnimalCollection*> movedIn;

  // Spots stand 2 apart along the pen's local x: with the pen at x = 6 the first is at 6 and the
  // second at 8. A count of 0 makes a pen that is full from the start.
  void AddSpots(int count) {
    for (int i = 0; i < count; ++i) {
      auto& spot = engine::GameObject::Create("Spot");
      spot.transform().SetParent(&transform(), false);
      spot.transform().SetLocalPosition({2.0f * static_cast<float>(i), 0.0f, 0.0f});
      spots.push_back(std::make_shared<menagerie::WaitingPos>(spot.transform(), true));
    }
  }
  // Hands out the first free spot in row order, or null when none is left, which the releasing
  // animal has to take as a refusal.
  menagerie::WaitingPosHandle GetWaitingAnimalPos() override {
    for (auto& spot : spots)
      if (spot->isFree) {
        // Marked before it is returned, so an animal asking while another is still in the air gets
        // the next spot.
        spot->isFree = false;
        return spot;
      }
    return nullptr;
  }
  // Reached by an animal that was already saved as caught when it starts, not by a fresh release.
  // Recording it in movedIn lets a test tell the two routes apart.
  void MoveAnimalToEnclosure(menagerie::AnimalCollection& animal) override {
    animal.SetPosition(*this);
    movedIn.push_back(&animal);
  }
  void CheckUnlock() override { ++unlockChecks; }
};

class AnimalBehaviourTest : public testing_support::AnimalTest {
protected:
  FakePen& MakePen(glm::vec3 at, int spots) {
    auto& object = engine::GameObject::Create("Pen");
    object.transform().SetPosition(at);
    FakePen& pen = object.AddComponent<FakePen>();
    pen.AddSpots(spots);
    return pen;
  }
  // Reads back the number last given to the animator, for comparison with kIdle, kWalk and kRun.
  // The animal must have an Animator on itself or below, as the result is used without a null
  // check.
  int Animation(const AnimalAI& animal) const {
    return animal.GetComponentInChildren<engine::Animator>()->GetInteger("animation");
  }
};

}  // namespace

// The price is (5 * (level + 1)) cubed: level 2 gives 15 * 15 * 15 = 3375. Level 257 gives 1290
// cubed = 2146689000, the last to fit an int; level 258 would be 1295 cubed = 2171747375, so it is
// held at INT_MAX. Levels below 0 cost 0 instead of going negative.
TEST(AnimalPrice, GrowsWithTheCubeOfTheLevelAndStopsAtTheLimit) {
  const struct {
    int level;
    int price;
  } cases[] = {{0, 125}, {1, 1000}, {2, 3375}, {3, 8000}, {4, 15625}, {5, 27000}, {257, 2146689000}, {258, INT_MAX}, {-1, 0}, {-7, 0}};
  for (const auto& c : cases) EXPECT_EQ(AnimalAI::PriceForLevel(c.level), c.price) << "level " << c.level;
}

TEST_F(AnimalBehaviourTest, TheTemplatePriceStaysWhenOverridden) {
  PlayWithCatchZone();
  AnimalAI& deer = Spawn("Deer", {5.0f, 0.0f, 5.0f});
  EXPECT_EQ(deer.amountMoney, 125);
  AnimalAI& wolf = Spawn("Wolf", {5.0f, 0.0f, -5.0f});
  EXPECT_EQ(wolf.amountMoney, 1000) << "a level-1 wolf";

  const engine::GameObject* made = engine::Resources::Load("Animals/Deer");
  engine::GameObject& copy = engine::Instantiate(*made);
  // Switched off before any step passes, so the flag and the price are both in place when the copy
  // first runs; otherwise the template's 125 could be worked out first.
  copy.SetActive(false);
  AnimalAI& priced = *copy.GetComponent<AnimalAI>();
  priced.OverrideMoney = true;
  priced.amountMoney = 777;
  copy.SetActive(true);
  Step();
  EXPECT_EQ(priced.amountMoney, 777);
}

TEST_F(AnimalBehaviourTest, ASpawnerTopsUpItsChildrenOnTheGroundWithinItsRadiusEveryTenSeconds) {
  PlayWithCatchZone();
  auto& object = engine::GameObject::Create("Spawner");
  object.SetActive(false);
  object.transform().SetPosition({10.0f, 4.0f, -6.0f});
  // These two are plain objects, not animals: the spawner counts its children whatever they are,
  // so it adds 5 - 2 = 3 as soon as it is switched on.
  for (int i = 0; i < 2; ++i) engine::GameObject::Create("Old").transform().SetParent(&object.transform(), false);
  auto& spawner = object.AddComponent<menagerie::AnimalSpawner>();
  spawner.animalAI = *engine::Resources::Load("Animals/Deer")->GetComponent<AnimalAI>();
  spawner.maxAnimalOnSpawner = 5;
  object.SetActive(true);
  ASSERT_EQ(object.transform().childCount(), 5u);
  for (std::size_t i = 2; i < 5; ++i) {
    const glm::vec3 at = object.transform().GetChild(i).position();
    EXPECT_FLOAT_EQ(at.y, 0.0f) << "the absolute ground height, not the spawner's";
    // Distance on the ground plane from the spawner at x = 10, z = -6, hence the minus 10 and plus
    // 6; height is left out because the spawner stands 4 above the ground.
    EXPECT_LE(glm::length(glm::vec2(at.x - 10.0f, at.z + 6.0f)), 13.0f);
  }
  engine::Destroy(object.transform().GetChild(4).gameObject());
  // At 9 s the gap is still open, and 1.1 s later, at 10.1 s, the ten-second round has passed and
  // filled it.
  Application::Advance(9.0f);
  EXPECT_EQ(object.transform().childCount(), 4u);
  Application::Advance(1.1f);
  EXPECT_EQ(object.transform().childCount(), 5u);
}

TEST_F(AnimalBehaviourTest, AWildAnimalWandersInLegsAroundWhereItStarted) {
  PlayWithCatchZone();
  AnimalAI& deer = Spawn("Deer", {10.0f, 0.0f, 10.0f});
  ASSERT_TRUE(deer.agent()->hasPath());
  ASSERT_NE(deer.badge(), nullptr);
  EXPECT_FALSE(deer.badge()->enabled()) << "a wandering animal's badge shows nothing and is not laid out";
  EXPECT_FLOAT_EQ(deer.agent()->speed, 0.0f) << "each leg begins standing";
  EXPECT_EQ(Animation(deer), AnimalAI::kIdle);
  EXPECT_LE(glm::distance(deer.agent()->destination(), deer.startPosition), 6.0f);
  bool walked = false;
  // 50 steps make a second, so this allows 405 steps, or 8.1 s: the longest wait plus a little
  // slack. The loop ends at the first step that sets the walking speed.
  for (int i = 0; i < 50 * 8 + 5 && !walked; ++i) {
    Step();
    walked = deer.agent()->speed == 2.5f;
  }
  EXPECT_TRUE(walked) << "the wait before walking is at most 8 s";
  EXPECT_EQ(Animation(deer), AnimalAI::kWalk);
  // 40 s covers several legs. Each must be chosen around startPosition and not around the last
  // stop, or the animal would drift away; the limit is the 6 of a leg plus 0.5 of slack.
  for (int i = 0; i < 50 * 40; ++i) {
    Step();
    EXPECT_LE(glm::distance(deer.transform().position(), deer.startPosition), 6.5f);
  }
}

TEST_F(AnimalBehaviourTest, ACaughtAnimalRunsAtThreeTimesItsDistanceAndIdlesWithinTwo) {
  menagerie::PlayerCatch& zone = PlayWithCatchZone();
  zone.ActiveCatchZone();
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Application::Advance(2.5f);
  ASSERT_TRUE(deer.isCatch);
  Step();
  EXPECT_TRUE(deer.agent()->isStopped);
  EXPECT_EQ(Animation(deer), AnimalAI::kIdle);

  // From near (1, 0, 1) the keeper is now about 7.1 away, which asks for a speed of about 21. The
  // check uses the distance measured after the step, hence its tolerance.
  keeper->transform().SetPosition({0.0f, 0.0f, 8.0f});
  Step();
  const float distance = glm::distance(deer.transform().position(), keeper->transform().position());
  EXPECT_NEAR(deer.agent()->speed, 3.0f * distance, 0.3f);
  EXPECT_FALSE(deer.agent()->isStopped);
  EXPECT_EQ(Animation(deer), AnimalAI::kRun);
  Application::Advance(4.0f);
  // Looser than the 2 at which it idles, to leave room for where the animal comes to rest.
  EXPECT_LE(glm::distance(deer.transform().position(), keeper->transform().position()), 2.6f);
  EXPECT_EQ(Animation(deer), AnimalAI::kIdle);
}

TEST_F(AnimalBehaviourTest, AReleaseJumpsOntoAFreeSpotRestoresTheScaleAndAVisitorFreesItAtOnce) {
  menagerie::PlayerCatch& zone = PlayWithCatchZone();
  zone.ActiveCatchZone();
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Application::Advance(2.5f);
  ASSERT_TRUE(deer.isCatch);
  FakePen& pen = MakePen({6.0f, 0.0f, 0.0f}, 2);
  // Shrunk on purpose, so that the return to startScale during the jump can be seen.
  deer.transform().SetLocalScale(glm::vec3(0.5f));

  deer.DropInEnclosure(pen.transform());
  // The spot, the parent, the target and the agent all change within the call, before the animal
  // has moved; only position, scale and rotation wait for the landing.
  EXPECT_FALSE(pen.spots[0]->isFree);
  EXPECT_EQ(deer.waitingPos, pen.spots[0]);
  EXPECT_EQ(deer.transform().parent(), &pen.transform());
  EXPECT_EQ(deer.target(), nullptr);
  EXPECT_FALSE(deer.agent()->enabled());
  Application::Advance(1.0f);
  EXPECT_NEAR(glm::distance(deer.transform().position(), pen.spots[0]->transformPos->position()), 0.0f, 1e-3f);
  EXPECT_NEAR(deer.transform().localScale().x, deer.startScale.x, 1e-4f);
  EXPECT_NEAR(deer.transform().eulerAngles().x, 0.0f, 1e-2f) << "upright";

  auto& visitor = engine::GameObject::Create("Visitor");
  visitor.transform().SetPosition({12.0f, 0.0f, 0.0f});
  deer.MoveOnClient({11.0f, 0.0f, 0.0f}, visitor.transform());
  EXPECT_TRUE(pen.spots[0]->isFree) << "freed at the call, before the jump lands";
  EXPECT_EQ(deer.waitingPos, nullptr);
  EXPECT_FALSE(deer.agent()->enabled());
  Application::Advance(0.6f);
  EXPECT_TRUE(deer.agent()->enabled());
  EXPECT_EQ(deer.target(), &visitor.transform());
}

TEST_F(AnimalBehaviourTest, AReleaseIntoAFullPenChangesNothing) {
  PlayWithCatchZone();
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  // With no spots the first request already returns null, so the release must stop before it
  // touches the parent or the agent.
  FakePen& pen = MakePen({6.0f, 0.0f, 0.0f}, 0);
  deer.DropInEnclosure(pen.transform());
  EXPECT_EQ(deer.transform().parent(), nullptr);
  EXPECT_TRUE(deer.agent()->enabled());
}

TEST_F(AnimalBehaviourTest, ACollectionAnimalIsSavedWhenReleasedAndStandsInItsPenOnTheNextRun) {
  PlayWithCatchZone();
  FakePen& pen = MakePen({-6.0f, 0.0f, 0.0f}, 2);
  // Registered before any animal is made, since the one made on the second run has to find its pen
  // by itself.
  menagerie::CollectionPen::Register(pen);
  auto make = [&] {
    engine::GameObject& copy = engine::GameObject::Create("GoldenDeer");
    // Built switched off so that uniqueId is set before the animal wakes. Both calls use the same
    // id, which is how the second animal finds the catch saved by the first.
    copy.SetActive(false);
    copy.SetTag("Animal");
    copy.AddComponent<engine::NavMeshAgent>();
    auto& animal = copy.AddComponent<menagerie::AnimalCollection>();
    animal.uniqueId = "golden-deer";
    animal.animalType = menagerie::AnimalType::Deer;
    copy.transform().SetPosition({8.0f, 0.0f, 8.0f});
    copy.SetActive(true);
    Step();
    return &animal;
  };
  menagerie::AnimalCollection* golden = make();
  EXPECT_EQ(golden->animalType, menagerie::AnimalType::Collection) << "whatever its template says";
  EXPECT_FALSE(golden->isCaught());

  golden->DropInEnclosure(pen.transform());
  EXPECT_TRUE(golden->isCaught()) << "saved at once";
  EXPECT_EQ(pen.unlockChecks, 1);
  Application::Advance(1.0f);
  EXPECT_NEAR(golden->transform().localScale().x, 1.5f, 1e-4f);

  engine::Destroy(golden->gameObject());
  // The pen lives on here, unlike in a real restart, so the spot is given back by hand. Left
  // taken, it would send the next animal to spots[1], 2 away from where the test looks.
  golden->waitingPos->isFree = true;
  Step();
  // Taken before the animal is made again, to show that moving in from a save brings up no
  // advertisement.
  const int adsBefore = menagerie::KLManager::Instance()->adsManager().adsShown();
  menagerie::AnimalCollection* again = make();
  // Exactly one entry, from this second start: the earlier release claimed its spot without going
  // through MoveAnimalToEnclosure.
  ASSERT_EQ(pen.movedIn.size(), 1u);
  EXPECT_EQ(pen.movedIn[0], again);
  EXPECT_TRUE(again->isCatch);
  EXPECT_NEAR(glm::distance(again->transform().position(), pen.spots[0]->transformPos->position()), 0.0f, 1e-3f)
      << "placed at once, no jump";
  EXPECT_EQ(again->transform().parent(), &pen.transform());
  EXPECT_FALSE(again->agent()->enabled());
  EXPECT_EQ(menagerie::KLManager::Instance()->adsManager().adsShown(), adsBefore);
}
