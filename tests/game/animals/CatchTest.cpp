/*
 * Checks the keeper's catch zone: when it is on, which animals get a slot in the bag, and how a
 * countdown turns a slot into a catch. An animal inside takes a slot while there is room; its
 * countdown then runs for catchSpeed seconds, or it shows a lock if its level is above the
 * keeper's. Leaving gives the slot back unless the animal is already caught. Wild areas switch the
 * zone on and off as the keeper walks, and a full bag keeps it off. Tests place animals by hand
 * and step the engine, so triggers and timers run in a known order.
 */
#include <gtest/gtest.h>

#include "animals/AnimalAI.hpp"
#include "animals/CatchArea.hpp"
#include "animals/PlayerCatch.hpp"
#include "engine/app/Application.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/animals/AnimalFixture.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"

using engine::Application;
using menagerie::AnimalAI;

namespace {

class CatchTest : public testing_support::AnimalTest {
protected:
  /// The zone switched on around the keeper at the origin, its marker grown.
  menagerie::PlayerCatch& ZoneOn() {
    // The order matters: the zone can only be switched on once the game has started, and the 0.2 s
    // lets the marker finish growing before a test looks at it.
    menagerie::PlayerCatch& zone = PlayWithCatchZone();
    zone.ActiveCatchZone();
    Application::Advance(0.2f);
    return zone;
  }

  /// Walks the keeper along z to `z`, a few centimetres a step, as the joystick would.
  void WalkTo(float z) {
    // Small steps let the triggers see every border on the way, where one jump would skip the seam
    // between two areas. Going from -5 to 5 takes about 100 steps of 0.1, and the clamp shortens
    // the last one so it does not overshoot.
    glm::vec3 at = Position();
    while (std::abs(at.z - z) > 1e-3f) {
      at.z += std::clamp(z - at.z, -0.1f, 0.1f);
      keeper->transform().SetPosition(at);
      Step();
    }
    // Gives physics time to report the enter or exit caused by the last move.
    Step(2);
  }
};

/// Two wild areas along the keeper's path, the second starting `seam` after the first ends
/// (negative: they overlap), walked from the one at `from` into the one at `to`.
struct AdjacentAreas {
  const char* name;
  // Gap along z between the two areas: 0 makes them touch, -2 makes them share a strip 2 deep.
  float seam;
  // Positions of the keeper along z; the sign of `to` also tells which way it leaves at the end.
  float from, to;
};

class CatchAreaWalk : public CatchTest, public testing::WithParamInterface<AdjacentAreas> {};

}  // namespace

TEST_F(CatchTest, ZoneStartsOffAndSwitchingItSetsTheTriggerMarkerAndKeeperFlag) {
  menagerie::PlayerCatch& zone = PlayWithCatchZone();
  Application::Advance(0.2f);
  EXPECT_FALSE(sphere->enabled());
  EXPECT_FLOAT_EQ(ring->transform().localScale().x, 0.0f);
  EXPECT_FALSE(keeper->isInCatchZone);

  zone.ActiveCatchZone();
  Application::Advance(0.2f);
  EXPECT_TRUE(sphere->enabled());
  // The marker's scale equals the trigger's radius of 3, so what the player sees matches what the
  // zone reaches.
  EXPECT_NEAR(ring->transform().localScale().x, 3.0f, 1e-4f) << "the marker is made with radius 1";
  EXPECT_TRUE(keeper->isInCatchZone);

  zone.UnActiveCatchZone();
  Application::Advance(0.2f);
  EXPECT_FALSE(sphere->enabled());
  EXPECT_FLOAT_EQ(ring->transform().localScale().x, 0.0f);
  EXPECT_FALSE(keeper->isInCatchZone);
}

TEST_F(CatchTest, AFourthAnimalIsIgnoredByAFullBag) {
  menagerie::PlayerCatch& zone = ZoneOn();
  // catchSpeed is a time in seconds, not a rate: 100 keeps every countdown running through the
  // test, so the slots are held by animals not yet caught.
  zone.catchSpeed = 100.0f;
  std::vector<AnimalAI*> animals;
  // The farthest deer, at (1.5, 0, 1), is about 1.8 from the keeper and well inside the radius of
  // 3, so only the capacity of 3 can keep it out.
  for (int i = 0; i < 4; ++i) animals.push_back(&Spawn("Deer", {0.5f * static_cast<float>(i), 0.0f, 1.0f}));
  Step(2);
  ASSERT_EQ(zone.count(), 3);
  EXPECT_TRUE(zone.CheckIsFull());
  EXPECT_FALSE(zone.Contains(*animals[3]));
  EXPECT_FALSE(animals[3]->countdown().IsActive());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(animals[i]->countdown().IsActive()) << i;
}

TEST_F(CatchTest, ACatchCompletesAfterTheCatchTimeAndTheAnimalFollows) {
  menagerie::PlayerCatch& zone = ZoneOn();
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Step(2);
  ASSERT_TRUE(zone.Contains(deer));
  EXPECT_TRUE(deer.gSlider->activeSelf()) << "the countdown bar shows while it runs";
  ASSERT_NE(deer.badge(), nullptr);
  EXPECT_TRUE(deer.badge()->enabled()) << "the badge holding the bar is laid out";
  // Together with the two steps above this stays just short of the default catch time of 2 s; the
  // 0.3 s further on goes past it.
  Application::Advance(1.8f);
  EXPECT_FALSE(deer.isCatch);
  EXPECT_LT(deer.sSlider->value(), 0.2f);
  EXPECT_EQ(engine::AudioSystem::Instance().OneShotCount("Swish"), 0) << "no catch sound before the catch";
  Application::Advance(0.3f);
  ASSERT_TRUE(deer.isCatch);
  EXPECT_EQ(engine::AudioSystem::Instance().OneShotCount("Swish"), 1) << "the catch is heard once";
  EXPECT_FALSE(deer.gSlider->activeSelf());
  EXPECT_FALSE(deer.badge()->enabled()) << "an empty badge is not laid out";
  EXPECT_EQ(deer.target(), &keeper->transform());
  // The first catch also moves the saved tutorial on, and sends a single analytics event with the
  // animal's level.
  EXPECT_TRUE(data->GetTutoStepTwo());
  const auto catches = AnalyticsEvents("catch");
  ASSERT_EQ(catches.size(), 1u);
  EXPECT_EQ(catches[0]["level"], 0);
}

TEST_F(CatchTest, ACatchTimeOfZeroEndsOnTheNextFrame) {
  menagerie::PlayerCatch& zone = ZoneOn();
  // Set before the deer appears, so its countdown starts with no time to run. Two steps let the
  // zone take it and one more completes the catch.
  zone.catchSpeed = 0.0f;
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Step(2);
  ASSERT_TRUE(zone.Contains(deer));
  Step();
  EXPECT_TRUE(deer.isCatch);
}

TEST_F(CatchTest, TheCatchThatFillsTheBagSwitchesTheZoneOffButTheHudStillShowsIt) {
  menagerie::PlayerCatch& zone = ZoneOn();
  zone.maximumCapacity = 1;
  Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Application::Advance(2.5f);
  EXPECT_TRUE(zone.CheckIsFull());
  EXPECT_FALSE(sphere->enabled());
  EXPECT_FLOAT_EQ(ring->transform().localScale().x, 0.0f);

  // Asking for the zone again must have no effect while the bag is full; the 0.2 s would be enough
  // for the marker to grow if it did.
  zone.ActiveCatchZone();
  Application::Advance(0.2f);
  EXPECT_FALSE(sphere->enabled()) << "a full zone stays off";
}

TEST_F(CatchTest, AnAnimalLeavingBeforeItsCountdownEndsIsDroppedAndItsBarReset) {
  menagerie::PlayerCatch& zone = ZoneOn();
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Application::Advance(1.0f);
  ASSERT_TRUE(zone.Contains(deer));
  // About 14 from the keeper, far outside the radius of 3, with the countdown only half done.
  MoveTo(deer, {10.0f, 0.0f, 10.0f});
  EXPECT_FALSE(zone.Contains(deer));
  EXPECT_FALSE(deer.gSlider->activeSelf());
  EXPECT_FALSE(deer.badge()->enabled());
  EXPECT_FLOAT_EQ(deer.sSlider->value(), deer.sSlider->maxValue);
  // With the second already spent this makes 3 s, so a countdown that had merely been hidden would
  // have ended by now.
  Application::Advance(2.0f);
  EXPECT_FALSE(deer.isCatch);
}

TEST_F(CatchTest, ACaughtAnimalStaysInTheBagWhereverItIs) {
  menagerie::PlayerCatch& zone = ZoneOn();
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  Application::Advance(2.5f);
  ASSERT_TRUE(deer.isCatch);
  // The same move that drops an animal still counting down; once caught, its slot no longer
  // depends on the trigger.
  MoveTo(deer, {10.0f, 0.0f, 10.0f});
  EXPECT_TRUE(zone.Contains(deer));
}

TEST_F(CatchTest, AnAnimalAboveTheKeepersLevelShowsItsLockAndHoldsASlotOnlyWhileInside) {
  menagerie::PlayerCatch& zone = ZoneOn();
  keeper->SetLevel(1);
  AnimalAI& bear = Spawn("Bear", {1.0f, 0.0f, 1.0f});
  // Longer than the 2 s of a catch, so the bear is held back by its level of 2 against the
  // keeper's 1 and not by time. It still takes up a slot.
  Application::Advance(3.0f);
  ASSERT_TRUE(zone.Contains(bear));
  EXPECT_TRUE(bear.gLock->activeSelf());
  EXPECT_TRUE(bear.badge()->enabled()) << "the badge holding the lock is laid out";
  EXPECT_EQ(bear.tLock->text, "2");
  EXPECT_FALSE(bear.gSlider->activeSelf());
  EXPECT_FALSE(bear.isCatch);

  MoveTo(bear, {10.0f, 0.0f, 10.0f});
  EXPECT_FALSE(zone.Contains(bear));
  EXPECT_FALSE(bear.gLock->activeSelf());
  EXPECT_FALSE(bear.badge()->enabled());
}

TEST_F(CatchTest, AKeeperOfTheAnimalsLevelCatchesIt) {
  menagerie::PlayerCatch& zone = ZoneOn();
  // Equal levels are enough: the lock is only for an animal strictly above the keeper.
  keeper->SetLevel(2);
  AnimalAI& bear = Spawn("Bear", {1.0f, 0.0f, 1.0f});
  Application::Advance(2.5f);
  EXPECT_TRUE(zone.Contains(bear));
  EXPECT_TRUE(bear.isCatch);
  EXPECT_FALSE(bear.gLock->activeSelf());
}

TEST_F(CatchTest, SwitchingTheZoneOffFreesTheSlotsOfLockedAnimalsButKeepsCountdowns) {
  menagerie::PlayerCatch& zone = ZoneOn();
  keeper->SetLevel(1);
  AnimalAI& bear = Spawn("Bear", {1.0f, 0.0f, 1.0f});
  AnimalAI& deer = Spawn("Deer", {-1.0f, 0.0f, 1.0f});
  Step(2);
  ASSERT_EQ(zone.count(), 2);
  // The bear's slot would otherwise stay taken with nothing left to free it, while the deer's
  // countdown will end by itself.
  zone.UnActiveCatchZone();
  EXPECT_FALSE(zone.Contains(bear));
  EXPECT_FALSE(bear.gLock->activeSelf());
  EXPECT_TRUE(zone.Contains(deer));
  Application::Advance(2.5f);
  EXPECT_TRUE(deer.isCatch) << "a countdown under way still ends";
}

TEST_F(CatchTest, TheCatchCompletesOnlyAfterTheInterstitialCloses) {
  menagerie::AdsManager& ads = menagerie::KLManager::Instance()->adsManager();
  ads.ShowInterstitial({});  // the first request of a run never shows
  menagerie::PlayerCatch& zone = ZoneOn();
  // Waits out the interval between advertisements, so that the next request, made by the catch,
  // really shows one.
  Application::Advance(ads.interstitialTimer() + 0.1f);
  AnimalAI& deer = Spawn("Deer", {1.0f, 0.0f, 1.0f});
  // The countdown is over, but the catch is held until the advertisement closes, so the deer has
  // its slot without being caught.
  Application::Advance(2.2f);
  ASSERT_TRUE(zone.Contains(deer));
  ASSERT_TRUE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_FALSE(deer.isCatch);
  Application::Advance(6.0f);
  EXPECT_FALSE(deer.isCatch) << "time stands still under the advertisement";
  // Closing finishes the catch within the call itself; no step is needed before the check.
  ASSERT_TRUE(ads.Close());
  EXPECT_TRUE(deer.isCatch);
}

TEST_F(CatchTest, SavedUpgradesReachTheCatchZone) {
  // Saved before the zone is made, because it takes these values when it starts; the 4.5 replaces
  // the radius of 3 the fixture gives the sphere.
  data->SetMaxCapacity(5);
  data->SetCatchSpeed(1.25f);
  data->SetCatchRadius(4.5f);
  menagerie::PlayerCatch& zone = PlayWithCatchZone();
  EXPECT_EQ(zone.maximumCapacity, 5);
  EXPECT_FLOAT_EQ(zone.catchSpeed, 1.25f);
  EXPECT_FLOAT_EQ(sphere->radius, 4.5f);
}

TEST_P(CatchAreaWalk, TheZoneStaysOnFromOneWildAreaIntoTheNext) {
  const AdjacentAreas walk = GetParam();
  // The areas are made in both orders, so whichever of the enter and the exit comes first
  // is played.
  WildArea("North", 5.0f + walk.seam / 2.0f, 10.0f);
  // With a seam of -2 the centres are at 4 and -4, so the areas span -1 to 9 and -9 to 1 and
  // overlap from -1 to 1. With 0 they meet exactly at z = 0.
  WildArea("South", -5.0f - walk.seam / 2.0f, 10.0f);
  PlayWithCatchZone();
  keeper->transform().SetPosition({0.0f, 0.0f, walk.from});
  Step(2);
  ASSERT_TRUE(sphere->enabled()) << "on in the first area";

  WalkTo(walk.to);
  EXPECT_TRUE(sphere->enabled()) << "still on in the second area";
  EXPECT_TRUE(keeper->isInCatchZone);

  // Carries on in the same direction past the outer edge, which is at most 10 from the origin.
  WalkTo(walk.to > 0.0f ? 14.0f : -14.0f);
  EXPECT_FALSE(sphere->enabled()) << "off on open ground";
  EXPECT_FALSE(keeper->isInCatchZone);
}

// Walking both ways makes each area once the one left and once the one entered, although North is
// always created first.
INSTANTIATE_TEST_SUITE_P(Keeper, CatchAreaWalk,
                         testing::Values(AdjacentAreas{"TouchingNorthward", 0.0f, -5.0f, 5.0f},
                                         AdjacentAreas{"TouchingSouthward", 0.0f, 5.0f, -5.0f},
                                         AdjacentAreas{"OverlappingNorthward", -2.0f, -5.0f, 5.0f},
                                         AdjacentAreas{"OverlappingSouthward", -2.0f, 5.0f, -5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
TEST_F(CatchTest, AnAnimalAlreadyInsideIsTakenOnceTheBagHasRoom) {
  menagerie::PlayerCatch& zone = ZoneOn();
  // Keeps the two deer counting down, so the bear's slot is the only one that can come free.
  zone.catchSpeed = 100.0f;
  keeper->SetLevel(1);
  AnimalAI& bear = Spawn("Bear", {1.0f, 0.0f, 1.0f});
  Spawn("Deer", {-1.0f, 0.0f, 1.0f});
  Spawn("Deer", {0.0f, 0.0f, -1.0f});
  AnimalAI& waiting = Spawn("Deer", {0.0f, 0.0f, 1.5f});
  Step(2);
  ASSERT_FALSE(zone.Contains(waiting)) << "a full bag leaves it";

  // The waiting deer does not move and enters nothing, so the zone has to look again at the
  // animals already inside when a slot opens.
  MoveTo(bear, {10.0f, 0.0f, 10.0f});
  Step(2);
  EXPECT_TRUE(zone.Contains(waiting)) << "the slot the locked bear left is its";
  EXPECT_TRUE(waiting.countdown().IsActive());
}

TEST_F(CatchTest, ABagGrowingInAWildAreaSwitchesTheFullZoneBackOnForTheAnimalsAround) {
  WildArea("Wild", 0.0f, 20.0f);
  data->SetMaxCapacity(1);
  // With no catch time the first deer fills the bag of 1 at once, before the second can get a
  // slot.
  data->SetCatchSpeed(0.0f);
  menagerie::PlayerCatch& zone = PlayWithCatchZone();
  Spawn("Deer", {1.0f, 0.0f, 1.0f});
  AnimalAI& second = Spawn("Deer", {-1.0f, 0.0f, 1.0f});
  Application::Advance(0.5f);
  ASSERT_TRUE(zone.CheckIsFull());
  ASSERT_FALSE(sphere->enabled()) << "the catch that filled the bag switched it off";
  ASSERT_FALSE(zone.Contains(second));

  // The last number multiplies the capacity: 1 * 3 = 3 leaves room again, and as the keeper still
  // stands in the wild area the zone comes back on without a new enter.
  keeper->SetBoost(menagerie::KeeperBoost{1.0f, 1.0f, 3});  // a catch boost triples the bag
  Application::Advance(0.5f);
  EXPECT_TRUE(sphere->enabled());
  EXPECT_TRUE(zone.Contains(second));

  // The area spans z from -10 to 10, so 30 is well outside. The bag then grows to 6, which shows
  // that room alone does not switch the zone on.
  keeper->transform().SetPosition({0.0f, 0.0f, 30.0f});
  Step(2);
  keeper->SetBoost(menagerie::KeeperBoost{1.0f, 1.0f, 6});
  Step(2);
  EXPECT_FALSE(sphere->enabled()) << "out of the wild areas a bigger bag stays off";
}
