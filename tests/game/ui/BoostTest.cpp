/*
 * Runs the speed and catch boosts of the shipped HUD through their real path: a boost button opens
 * the shared popup, the popup requests an advertisement, and watching it to the end starts the
 * boost. The tests then let simulated seconds pass and compare walking speed, catch time and bag
 * capacity with their unboosted values. A boost multiplies a base that upgrades may change
 * meanwhile, so its end has to return to the current base and not to a remembered number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/animals/AnimalFixture.hpp"
#include "player/PlayerMovementBehaviour.hpp"
#include "player/PlayerMovementManager.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/BoostButton.hpp"
#include "ui/BoostUI.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UiGameComponents.hpp"

using menagerie::BoostButton;
using menagerie::BoostUI;

namespace {

/// The keeper with its catch zone in a started game, and the boosts of the shipped HUD.
class BoostTest : public testing_support::AnimalTest {
protected:
  // The component types are registered before the menu template is loaded and instantiated. Both
  // boost buttons are reached through the popup, which is a child of the menu, so the raw pointers
  // below last as long as that menu.
  void SetUp() override {
    AnimalTest::SetUp();
    menagerie::RegisterUiGameComponents();
    PlayWithCatchZone();
    const engine::GameObject* original = engine::Resources::Load("UI/MenuGame");
    ASSERT_NE(original, nullptr);
    hudMenu = engine::Instantiate(*original).GetComponent<menagerie::MenuGame>();
    popup = hudMenu->GetComponentInChildren<BoostUI>(true);
    ASSERT_NE(popup, nullptr);
    speed = popup->speedBoost.get();
    catching = popup->catchBoost.get();
    Step();
  }

  // Reads the speed setting of the default behaviour, where the boost takes effect, rather than
  // measuring a walk.
  float WalkSpeed() const { return manager->defaultMovement()->INITIAL_SPEED; }

  /// The button opens the popup; its advertisement is watched to the end, or closed early.
  void Grant(BoostButton& button, bool watched = true) {
    // The popup must be open before its button is used, hence the step in between. Closing the
    // advertisement at once, with `watched` false, is what counts as leaving early; the last step
    // lets the outcome reach the boost.
    button.bBoost->onClick.Invoke();
    Step();
    ASSERT_TRUE(popup->gameObject().activeSelf());
    popup->bGetIt->onClick.Invoke();
    menagerie::AdsManager& ads = menagerie::KLManager::Instance()->adsManager();
    ASSERT_TRUE(ads.IsInterstitialOrRewardedVisible());
    if (watched) engine::Application::Advance(6.0f, 6.0f);
    ads.Close();
    Step();
  }
  static void Seconds(float seconds) {
    // Rounds to the nearest step, so that a quotient falling just short of a whole number does not
    // lose one.
    Step(static_cast<int>(std::lround(seconds / engine::Time::fixedDeltaTime)));
  }

  menagerie::MenuGame* hudMenu = nullptr;
  BoostUI* popup = nullptr;
  BoostButton* speed = nullptr;
  BoostButton* catching = nullptr;
};

}  // namespace

TEST_F(BoostTest, ASpeedBoostDoublesTheWalkForItsSecondsAndCountsThemDown) {
  ASSERT_EQ(speed->boostDuration, 30);
  ASSERT_EQ(speed->multiplier, 2.0f);
  const float base = WalkSpeed();
  speed->bBoost->onClick.Invoke();
  EXPECT_EQ(popup->textMultiplier->text, "\u00d72");
  EXPECT_EQ(popup->boostType, menagerie::BoostType::Speed);
  EXPECT_EQ(popup->icon->icon, speed->icon->icon);
  Step();
  // Opened and dismissed once before the grant, to show that leaving by the exit button does not
  // block a later boost.
  popup->bExit->onClick.Invoke();
  EXPECT_FALSE(popup->gameObject().activeSelf());

  Grant(*speed);
  EXPECT_FALSE(popup->gameObject().activeSelf()) << "a grant closes the popup";
  EXPECT_FLOAT_EQ(WalkSpeed(), base * 2.0f);
  EXPECT_FALSE(speed->bBoost->interactable);
  EXPECT_TRUE(speed->timer->gameObject().activeSelf());
  Seconds(1.0f);
  EXPECT_EQ(speed->timer->text, "29");
  // Brings the total to 29.5 of 30 seconds, just before the end; the next second crosses it.
  Seconds(28.5f);
  EXPECT_TRUE(speed->isRunning());
  EXPECT_FLOAT_EQ(WalkSpeed(), base * 2.0f);
  Seconds(1.0f);
  EXPECT_FALSE(speed->isRunning());
  EXPECT_FLOAT_EQ(WalkSpeed(), base);
  EXPECT_TRUE(speed->bBoost->interactable);
  EXPECT_FALSE(speed->timer->gameObject().activeSelf());
  EXPECT_EQ(speed->timer->text, "30");
  EXPECT_EQ(AnalyticsEvents("boostGranted").size(), 1u);
  EXPECT_EQ(AnalyticsEvents("boostEnded").size(), 1u);
}

// The catch time is divided by the full multiplier but the bag grows by its whole part: 1.5 turns
// 1.4 into about 0.93 yet leaves 11 at 11, while 3 gives 33. Waiting 31 seconds lets a boost run
// out, so the next case starts from the base again.
TEST_F(BoostTest, ACatchBoostQuickensTheCatchAndGrowsTheBagByWholeFactors) {
  struct Case {
    float multiplier;
    float catchTime;
    int capacity;
  };
  data->SetCatchSpeed(1.4f);
  data->SetMaxCapacity(11);
  // Brings the stored values into the running game; setting them in the data alone comes first and
  // is not what the catcher is checked against.
  data->LoadAllUpgrades();
  for (const Case c : {Case{2.0f, 0.7f, 22}, Case{1.5f, 1.4f / 1.5f, 11}, Case{3.0f, 1.4f / 3.0f, 33}}) {
    catching->multiplier = c.multiplier;
    Grant(*catching);
    EXPECT_NEAR(catcher->catchSpeed, c.catchTime, 1e-5f) << c.multiplier;
    EXPECT_EQ(catcher->maximumCapacity, c.capacity) << c.multiplier;
    Seconds(31.0f);
    EXPECT_NEAR(catcher->catchSpeed, 1.4f, 1e-5f) << c.multiplier;
    EXPECT_EQ(catcher->maximumCapacity, 11) << c.multiplier;
  }
}

TEST_F(BoostTest, AnAdvertisementClosedEarlyGrantsNothingAndLeavesThePopUpOpen) {
  const float base = WalkSpeed();
  Grant(*speed, false);
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_FALSE(speed->isRunning());
  EXPECT_FLOAT_EQ(WalkSpeed(), base);
  EXPECT_TRUE(speed->bBoost->interactable);
}

TEST_F(BoostTest, TwoBoostsCombineAndEachEndsOnlyItsOwnEffect) {
  data->SetCatchSpeed(1.4f);
  data->SetMaxCapacity(11);
  data->LoadAllUpgrades();
  const float base = WalkSpeed();
  // Shorter than the speed boost's 30 seconds, so that after 11 seconds one has ended and the
  // other is still running; 20 more end that one too.
  catching->boostDuration = 10;
  Grant(*speed);
  Grant(*catching);
  EXPECT_FLOAT_EQ(WalkSpeed(), base * 2.0f);
  EXPECT_NEAR(catcher->catchSpeed, 0.7f, 1e-5f);
  Seconds(11.0f);
  EXPECT_FALSE(catching->isRunning());
  EXPECT_NEAR(catcher->catchSpeed, 1.4f, 1e-5f);
  EXPECT_EQ(catcher->maximumCapacity, 11);
  EXPECT_TRUE(speed->isRunning());
  EXPECT_FLOAT_EQ(WalkSpeed(), base * 2.0f) << "the speed boost keeps going";
  Seconds(20.0f);
  EXPECT_FLOAT_EQ(WalkSpeed(), base);
}

TEST_F(BoostTest, AnUpgradeBoughtDuringABoostChangesTheBaseAndIsStoredWithoutTheBoost) {
  const engine::GameObject* original = engine::Resources::Load("UI/MenuUpgrade");
  ASSERT_NE(original, nullptr);
  auto* menu = engine::Instantiate(*original).GetComponent<menagerie::MenuUpgrade>();
  game->menuUpgrade = *menu;
  menu->Display();
  Step();
  data->LoadAllUpgrades();
  Grant(*catching);
  // A base of 3 doubled. The purchase raises the base to 5, so the bag holds 10 during the boost
  // and 5 afterwards; storing the boosted 10 would make the boost permanent.
  ASSERT_EQ(catcher->maximumCapacity, 6);
  for (const auto& slot : menu->slots)
    if (slot->upgradeType == menagerie::UpgradeType::BagCapacity) {
      data->SetCurrency(1000);
      slot->bBuy->onClick.Invoke();
      menagerie::KLManager::Instance()->adsManager().Close();
    }
  Step();
  EXPECT_EQ(data->GetMaxCapacity(), 5) << "the stored value leaves the boost out";
  EXPECT_EQ(catcher->maximumCapacity, 10) << "the boost stays on the new base";
  Seconds(31.0f);
  EXPECT_EQ(catcher->maximumCapacity, 5) << "the end of the boost keeps the purchase";
}

TEST_F(BoostTest, OnlyWalkingOnOpenGroundIsBoosted) {
  // Recorded before the grant, since a boost reaching these behaviours would change the very
  // fields being compared.
  const float slow = manager->slowMovement()->INITIAL_SPEED;
  const float frozen = manager->frozenMovement()->INITIAL_SPEED;
  Grant(*speed);
  EXPECT_FLOAT_EQ(manager->slowMovement()->INITIAL_SPEED, slow);
  EXPECT_FLOAT_EQ(manager->frozenMovement()->INITIAL_SPEED, frozen);
}

TEST_F(BoostTest, ACatchBoostEndingOverTheBagsCapacitySwitchesTheZoneOffUntilTheBagHasRoom) {
  // Connects the shipped menu to the game, so that its capacity label follows the bag.
  game->menuGame = *hudMenu;
  WildArea("Wild", 0.0f, 20.0f);
  data->SetMaxCapacity(2);
  // The value is a time to catch, so 0 lets the deer be caught without a wait.
  data->SetCatchSpeed(0.0f);
  data->LoadAllUpgrades();
  catching->multiplier = 2.0f;
  catching->boostDuration = 10;
  Grant(*catching);
  Step(2);
  ASSERT_TRUE(sphere->enabled()) << "the keeper stands in the wild area";
  std::vector<menagerie::AnimalAI*> caught;
  // Three fit the boosted bag of 2 x 2 = 4 but exceed the plain capacity of 2, which sets up the
  // overfull bag once the boost ends.
  for (float x : {-1.0f, 0.0f, 1.0f}) caught.push_back(&Spawn("Deer", {x, 0.0f, 1.0f}));
  engine::Application::Advance(0.5f);
  ASSERT_EQ(catcher->count(), 3);
  ASSERT_TRUE(sphere->enabled()) << "three in a boosted bag of four";
  EXPECT_EQ(hudMenu->tCapacity->text, "3/4");

  Seconds(10.0f);
  ASSERT_FALSE(catching->isRunning());
  EXPECT_EQ(catcher->maximumCapacity, 2);
  EXPECT_FALSE(sphere->enabled()) << "a bag over its capacity takes no more";
  EXPECT_FALSE(keeper->isInCatchZone);
  // The count is shown capped at the capacity with the surplus apart: three animals in a bag of
  // two read "2/2 +1".
  EXPECT_EQ(hudMenu->tCapacity->text, "2/2 +1");
  // Spawned within reach of the keeper, so that it stays free only because the zone is off. It is
  // also the animal to be caught once there is room.
  menagerie::AnimalAI& late = Spawn("Deer", {0.0f, 0.0f, -1.0f});
  Step(2);
  EXPECT_FALSE(catcher->Contains(late));

  // The pens take two; back in the wild, the bag has room for the one left behind.
  keeper->transform().SetPosition({0.0f, 0.0f, 30.0f});
  Step(2);
  // Leaves one animal in a bag of two. Coming back to the wild area then switches catching on
  // again, and the deer left behind takes the free place.
  catcher->Remove(*caught[0]);
  catcher->Remove(*caught[1]);
  EXPECT_EQ(hudMenu->tCapacity->text, "1/2");
  keeper->transform().SetPosition({0.0f, 0.0f, 0.0f});
  engine::Application::Advance(0.5f);
  EXPECT_TRUE(catcher->Contains(late));
  EXPECT_TRUE(late.isCatch);
}
