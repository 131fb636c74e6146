/*
 * Checks getting into and out of the jeep, from the timed ring in the entry zone to sending the
 * jeep back to its parking. Most tests start from Park, which sets the level, places the jeep and
 * starts play; the keeper then boards by standing in the zone, or directly through Board. A ride
 * begins when the keeper is parented to the jeep and counts as boarded only once the jump has
 * landed, so tests step the game between the two. Step counts carry the timing: one step is 0.02
 * s, so 50 steps make a second.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "core/RunStatistics.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/JeepFixture.hpp"
#include "support/ErrorLog.hpp"
#include "ui/MenuGame.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/Cam.hpp"

using namespace menagerie;
using engine::Key;

namespace {

constexpr glm::vec3 kParked{6.0f, 0.0f, 0.0f};

class JeepBoarding : public testing_support::JeepTest {
protected:
  /// The keeper of `level` on foot in a started game, the ordinary jeep in its parking area.
  JeepController& Park(int level) {
    data->SetPlayerLevel(level);
    CreateKeeperWithCatchZone();
    JeepController& jeep = PlaceParkedJeep(kParked);
    entry = jeep.parking->GetComponentInChildren<ZoneEnterJeep>();
    Play();
    return jeep;
  }
  // Needs Park first, which finds the zone. The keeper is placed there directly rather than
  // walked, so steps must run before the zone can respond.
  void StepIntoEntryZone() {
    keeper->transform().SetPosition(entry->transform().position());
    Step(2);
  }
  void StepOutOfEntryZone() {
    // Four units towards world back puts the keeper clear of the zone.
    keeper->transform().SetPosition(entry->transform().position() + glm::vec3(0.0f, 0.0f, -4.0f));
    Step(2);
  }
  // Boarding and leaving hand the camera over, so its target tells who is in control.
  engine::Transform* Followed() const {
    return KLBehaviour::CAM.As<Cam>()->vcam->follow.get();
  }
  // Both halves matter: the parent changes as the jump starts, while the flag turns true only on
  // landing. In mid-jump this is still false.
  bool Aboard(const JeepController& jeep) const {
    return jeep.playerIsInJeep && keeper->transform().parent() == &jeep.transform();
  }
  // Boarding switches off the visible body, the movement manager and the collider, so getting out
  // has to restore them together; a kinematic body would also leave the keeper unable to walk.
  bool OnFoot() const {
    return keeper->bodyPlayer->activeSelf() && manager->enabled() && !body->isKinematic &&
           keeper->GetComponent<engine::CapsuleCollider>()->enabled();
  }

  // Set by Park and null before it. Tests that place their jeeps themselves must not use the zone
  // helpers.
  ZoneEnterJeep* entry = nullptr;
};

struct LevelCase {
  const char* name;
  int keeperLevel;
  // The expected outcome: true for keepers below level 3.
  bool locked;
};

class EntryZoneLock : public JeepBoarding, public ::testing::WithParamInterface<LevelCase> {};

}  // namespace

// Lock and ring exclude each other: at level 2 the lock shows and the ring stays off, at level 3
// it is the reverse. The badge text is the same in both cases.
TEST_P(EntryZoneLock, ShowsTheLockOrStartsTheRing) {
  const LevelCase& c = GetParam();
  Park(c.keeperLevel);
  StepIntoEntryZone();
  EXPECT_EQ(entry->gLock->activeSelf(), c.locked);
  EXPECT_EQ(entry->tLock->text, "3") << "the badge names the level needed";
  EXPECT_EQ(entry->gLoadingEnter->activeSelf(), !c.locked);
  EXPECT_EQ(entry->loading().IsActive(), !c.locked);
  StepOutOfEntryZone();
  EXPECT_FALSE(entry->gLock->activeSelf());
  EXPECT_FALSE(entry->gLoadingEnter->activeSelf());
}

// Levels 2 and 3 sit on either side of the limit; 0 is what a save without a stored level gives.
INSTANTIATE_TEST_SUITE_P(Keeper, EntryZoneLock,
                         ::testing::Values(LevelCase{"FreshInstallation", 0, true}, LevelCase{"LevelTwo", 2, true},
                                           LevelCase{"LevelThree", 3, false}, LevelCase{"LevelFive", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JeepBoarding, LeavingTheEntryZoneHalfWayRefillsTheRingAndBoardsNothing) {
  JeepController& jeep = Park(3);
  StepIntoEntryZone();
  // 25 steps are 0.5 s, half of the ring's second. The tolerance takes up the steps already spent
  // on entering.
  Step(25);
  ASSERT_NEAR(entry->iLoadingEnter->fillAmount, 0.5f, 0.05f);
  StepOutOfEntryZone();
  EXPECT_FLOAT_EQ(entry->iLoadingEnter->fillAmount, 1.0f);
  EXPECT_FALSE(entry->loading().IsActive());
  // 1.5 s is longer than a full ring, so a countdown that kept running after the keeper left would
  // have boarded it by now.
  Step(75);
  EXPECT_FALSE(jeep.playerIsInJeep);
  EXPECT_EQ(Followed(), &keeper->transform());
  EXPECT_TRUE(OnFoot());
}

TEST_F(JeepBoarding, AnEmptiedRingBoardsTheJeepOnceTheInterstitialHasClosed) {
  JeepController& jeep = Park(3);
  // Must come before the ring empties, otherwise the request would continue at once and no waiting
  // could be seen.
  AdsDue();
  AdsManager& ads = KLBehaviour::KLMANAGER->adsManager();
  StepIntoEntryZone();
  // With the two steps of entering, this just passes the ring's full second.
  Step(50);
  ASSERT_TRUE(ads.IsInterstitialOrRewardedVisible()) << "the ring has emptied and asked for an ad";
  EXPECT_EQ(Followed(), &jeep.transform()) << "the jeep takes the camera at once";
  EXPECT_FALSE(keeper->GetComponent<engine::CapsuleCollider>()->enabled());
  // The ring is refilled and hidden while the ad is still showing, ready for the next visit.
  EXPECT_FLOAT_EQ(entry->iLoadingEnter->fillAmount, 1.0f);
  EXPECT_FALSE(entry->gLoadingEnter->activeSelf());
  Step(90);  // 1.8 s of the ad's 2
  EXPECT_EQ(keeper->transform().parent(), nullptr) << "no jump before the ad has closed";
  EXPECT_FALSE(body->isKinematic);
  // Together with the 90 steps before, this makes the ad's full 2 s; it opened slightly before the
  // count began.
  Step(10);
  ASSERT_FALSE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_EQ(keeper->transform().parent(), &jeep.transform()) << "jumping in";
  EXPECT_FALSE(jeep.playerIsInJeep) << "not landed yet";
  // 26 steps are 0.52 s, enough for the jump to land.
  Step(26);
  EXPECT_TRUE(Aboard(jeep));
  EXPECT_FALSE(keeper->bodyPlayer->activeSelf());
  EXPECT_FALSE(manager->enabled());
}

TEST_F(JeepBoarding, TheSuperJeepIsBoardedWithoutAnAdvertisement) {
  data->SetPlayerLevel(3);
  CreateKeeperWithCatchZone();
  JeepController& super = PlaceParkedJeep(kParked, "Player/SuperJeep");
  Play();
  // With ads due, any request would show one, so the missing ad proves that this jeep did not ask.
  // The keeper is therefore parented within the EnterJeep call, before any step.
  AdsDue();
  super.EnterJeep();
  EXPECT_FALSE(KLBehaviour::KLMANAGER->adsManager().IsInterstitialOrRewardedVisible());
  EXPECT_EQ(keeper->transform().parent(), &super.transform());
  Step(26);
  EXPECT_TRUE(Aboard(super));
}

TEST_F(JeepBoarding, LeavingLandsThreeUnitsTowardsWorldBackWhicheverWayTheJeepFaces) {
  JeepController& jeep = Park(3);
  Board(jeep);
  engine::AudioSystem& audio = engine::AudioSystem::Instance();
  EXPECT_EQ(audio.OneShotCount("EngineRev"), 1) << "the engine starts as the keeper boards";
  EXPECT_EQ(audio.OneShotCount("Horn"), 0);
  // Turning right takes only a few of these 30 steps; the jeep drives off during the rest, so its
  // position is read afterwards.
  Hold(Key::D);
  Step(30);
  Hold(Key::D, false);
  ASSERT_NEAR(jeep.transform().eulerAngles().y, 90.0f, 0.1f) << "the jeep faces world right";
  const glm::vec3 at = jeep.transform().position();
  jeep.ExitJeep();
  EXPECT_FALSE(jeep.playerIsInJeep);
  EXPECT_EQ(audio.OneShotCount("Horn"), 1) << "a honk as the keeper gets out";
  EXPECT_EQ(Followed(), &keeper->transform());
  Step(26);
  const glm::vec3 landed = keeper->transform().position();
  // Facing world right, the jeep's own back would be towards -x. The keeper lands at the same x
  // and 3 less in z, so the offset is in world space.
  EXPECT_NEAR(landed.x, at.x, 1e-3f);
  EXPECT_NEAR(landed.z, at.z - 3.0f, 1e-3f);
  EXPECT_TRUE(OnFoot());
  // The keeper had no parent before its first ride; afterwards it stays under the game controller.
  EXPECT_EQ(keeper->transform().parent(), &game->transform());
  // The shape shrinks on the way in and must be back at full size.
  EXPECT_EQ(keeper->bodyPlayer->transform().GetChild(0).localScale(), glm::vec3(1.0f));
}

TEST_F(JeepBoarding, BothJeepsCanBeBoardedAndTheKeepersJumpsFollowTheOneBoarded) {
  data->SetPlayerLevel(3);
  CreateKeeperWithCatchZone();
  JeepController& jeep = PlaceParkedJeep(kParked);
  JeepController& super = PlaceParkedJeep(kParked + glm::vec3(0.0f, 0.0f, 12.0f), "Player/SuperJeep");
  Play();
  EXPECT_EQ(keeper->jeepController.get(), &super) << "the jeep enabled last";
  // The ordinary jeep comes round again after the super jeep, so the keeper's slot has to follow
  // each boarding and not just the order of enabling.
  for (JeepController* ride : {&jeep, &super, &jeep}) {
    Board(*ride);
    EXPECT_TRUE(Aboard(*ride));
    EXPECT_EQ(keeper->jeepController.get(), ride);
    const glm::vec3 parked = ride->parking->transform().position();
    ride->DepopTheJeep();
    Step(26);
    EXPECT_NEAR(glm::distance(ride->transform().position(), parked), 0.0f, 1e-3f) << "the keeper got out without shoving it";
    EXPECT_TRUE(OnFoot());
    // The jeep is already home here, and the keeper stands the usual 3 units from it.
    EXPECT_NEAR(glm::distance(keeper->transform().position(), ride->transform().position()), 3.0f, 1e-3f);
  }
  EXPECT_EQ(Events("jeepEnter").size(), 3u);
  EXPECT_EQ(RunStatistics::Current().Get(RunCounter::JeepRides), 3) << "the run's report counts the rides";
  // The last ride was in the ordinary jeep. If the super jeep's event still reached the keeper,
  // this would parent it to a jeep it is not in.
  super.OnEnterJeep.Invoke();
  EXPECT_EQ(keeper->transform().parent(), &game->transform()) << "the super jeep left behind no longer moves the keeper";
}

TEST_F(JeepBoarding, EachJeepTakesTheNearestParkingNoOtherJeepHolds) {
  CreateKeeper();
  // Both areas are placed before the jeeps, because a jeep claims its parking as it is placed.
  Parking& near = PlaceParking({20.0f, 0.0f, 0.0f});
  Parking& far = PlaceParking({20.0f, 0.0f, 12.0f});
  JeepController& first = PlaceJeep({20.0f, 0.0f, 11.0f});
  // At z 9 the far area is 3 away and the near one 9, yet the far one is held, so this jeep gets
  // the near one.
  JeepController& second = PlaceJeep({20.0f, 0.0f, 9.0f});
  EXPECT_EQ(first.parking.get(), &far);
  EXPECT_EQ(far.jeep.get(), &first);
  EXPECT_EQ(second.parking.get(), &near) << "the nearer area is held";
  EXPECT_EQ(near.jeep.get(), &second);

  // Created before the third jeep, whose message appears during placing.
  testing_support::ErrorLog log;
  JeepController& third = PlaceJeep({20.0f, 0.0f, 5.0f});
  EXPECT_FALSE(third.parking);
  EXPECT_TRUE(log.Mentions("Jeep(Clone)") && log.Mentions("no free Parking")) << "an authoring fault, named";
}

TEST_F(JeepBoarding, SendingTheJeepBackNeedsTheKeeperAboardAndLeavesATripleSizePuff) {
  JeepController& jeep = Park(3);
  // With nobody aboard the call does nothing: no puff appears and the keeper stays as it was.
  jeep.DepopTheJeep();
  Step();
  EXPECT_EQ(engine::Scene::Find("JeepPoof(Clone)"), nullptr);
  EXPECT_TRUE(OnFoot());

  Board(jeep);
  Hold(Key::W);
  // One second at the default 11 units per second, which clears the 10 units asked for below.
  Step(50);
  Hold(Key::W, false);
  const glm::vec3 away = jeep.transform().position();
  ASSERT_GT(glm::distance(away, kParked), 10.0f);
  jeep.DepopTheJeep();
  const engine::GameObject* puff = engine::Scene::Find("JeepPoof(Clone)");
  ASSERT_NE(puff, nullptr);
  EXPECT_NEAR(glm::distance(puff->transform().position(), away), 0.0f, 1e-3f);
  EXPECT_EQ(puff->transform().localScale(), glm::vec3(3.0f));
  Step();
  EXPECT_NEAR(glm::distance(jeep.transform().position(), kParked), 0.0f, 1e-3f);
  Step(26);
  EXPECT_TRUE(OnFoot());
  // The keeper is put down where the ride ended, not at the parking to which the jeep has
  // returned.
  EXPECT_NEAR(glm::distance(keeper->transform().position(), away + glm::vec3(0.0f, 0.0f, -3.0f)), 0.0f, 1e-3f)
      << "off where the jeep vanished";
}

TEST_F(JeepBoarding, TheParkingOffersTheJeepButtonOnlyToTheJeepCarryingTheKeeper) {
  RegisterUiGameComponents();
  const engine::GameObject* hudTemplate = engine::Resources::Load("UI/MenuGame");
  ASSERT_NE(hudTemplate, nullptr);
  auto* hud = engine::Instantiate(*hudTemplate).GetComponent<MenuGame>();
  game->menuGame = hud;
  JeepController& jeep = Park(3);
  engine::GameObject& button = *hud->gButtonJeep;

  // Moves the empty jeep out of its area and back, so that it really enters with no keeper aboard.
  jeep.transform().SetPosition(kParked + glm::vec3(0.0f, 0.0f, 20.0f));
  Step(2);
  jeep.transform().SetPosition(kParked);
  Step(2);
  EXPECT_FALSE(button.activeSelf()) << "an empty jeep coming back";

  Board(jeep);
  EXPECT_FALSE(button.activeSelf()) << "boarded inside the area, never entered it";
  EXPECT_TRUE(hud->statusCapacity->activeSelf());
  EXPECT_EQ(hud->tCapacity->text, "0/15") << "the jeep's bag";
  Hold(Key::W);
  Step(50);
  Hold(Key::W, false);
  Hold(Key::S);
  // 50 steps undo the way out; the 15 more leave room for turning round at 12 degrees a step.
  Step(65);
  Hold(Key::S, false);
  Step();
  ASSERT_LT(glm::distance(jeep.transform().position(), kParked), 3.0f) << "driven back into the area";
  EXPECT_TRUE(button.activeSelf());

  // Stands in for a tap. It ends the ride, so the HUD returns to the keeper's bag at once, before
  // the jump out has landed.
  button.GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(button.activeSelf());
  EXPECT_EQ(hud->tCapacity->text, "0/3") << "the keeper's bag again";
  Step(26);
  EXPECT_TRUE(OnFoot());
  EXPECT_NEAR(glm::distance(jeep.transform().position(), kParked), 0.0f, 1e-3f);
}
