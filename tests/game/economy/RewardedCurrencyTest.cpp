/*
 * Tests a cash pickup that pays out for a watched advertisement. SetUp starts the pickup with an
 * authored amount of 500 and the keeper far away. WalkIn brings the keeper into the trigger, which
 * works out the offer from the keeper level, and Watch shows the advertisement, lets it run or
 * not, and closes it. Payouts are then compared in both the currency and the analytics log.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/RewardedCurrency.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/EconomyFixture.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"

using menagerie::RewardedCurrency;

namespace {

class RewardedCurrencyTest : public testing_support::EconomyTest {
protected:
  void SetUp() override {
    EconomyTest::SetUp();
    PlayWithCatchZone();
    keeper->transform().SetPosition({-30.0f, 0.0f, 30.0f});
    auto& object = engine::GameObject::Create("CashPickup");
    object.SetActive(false);
    object.transform().SetPosition({0.0f, 0.0f, -20.0f});
    auto& trigger = object.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 1.5f;
    pickup = &object.AddComponent<RewardedCurrency>();
    pickup->nbDollars = 500;
    pickup->visual = Child(object, "Visual");
    pickup->canvas = Child(object, "Panel");
    pickup->tAmount = Child(*pickup->canvas, "Amount").AddComponent<engine::Text>();
    pickup->vfxMoneyPoof = const_cast<engine::GameObject*>(engine::Resources::Load("Economy/CashBurst"));
    object.SetActive(true);
    data->SetCurrency(0);
    Step(2);
  }
  static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    auto& child = engine::GameObject::Create(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
  }
  void WalkIn() {
    keeper->transform().SetPosition(pickup->transform().position());
    // Thirty steps cover the trigger entry and the panel's opening, so callers can read the final
    // scale.
    Step(30);
  }
  /// The advertisement, watched to its end or closed early.
  void Watch(bool toTheEnd) {
    pickup->ShowRewarded();
    menagerie::AdsManager& ads = menagerie::KLManager::Instance()->adsManager();
    ASSERT_TRUE(ads.IsInterstitialOrRewardedVisible());
    // Skipping this wait makes the close below count as leaving early, which pays nothing.
    if (toTheEnd) engine::Application::Advance(6.0f, 6.0f);
    ads.Close();
    Step();
  }

  RewardedCurrency* pickup = nullptr;
};

}  // namespace

// The offer is 1000 times the level cubed, with level 0 treated like level 1, so level 3 gives
// 27000. Setting a level does not touch the label; the text stays at 500 until the keeper enters.
TEST_F(RewardedCurrencyTest, TheOfferGrowsWithTheKeeperLevelOnceTheKeeperWalksIn) {
  keeper->SetLevel(4);
  EXPECT_EQ(pickup->tAmount->text, "500") << "before the first entry the authored amount shows";
  EXPECT_EQ(pickup->canvas->transform().localScale().x, 0.0f);
  struct Case {
    int level;
    int offer;
  };
  for (const Case c : {Case{0, 1000}, Case{1, 1000}, Case{2, 8000}, Case{3, 27000}, Case{4, 64000}}) {
    keeper->SetLevel(c.level);
    WalkIn();
    EXPECT_EQ(pickup->offer(), c.offer) << c.level;
    EXPECT_EQ(pickup->tAmount->text, std::to_string(c.offer)) << c.level;
    EXPECT_NEAR(pickup->canvas->transform().localScale().x, RewardedCurrency::kPanelScale, 1e-5f);
    // The keeper has to leave in every round, since the next offer is worked out on entry.
    keeper->transform().SetPosition({-30.0f, 0.0f, 30.0f});
    Step(30);
    EXPECT_NEAR(pickup->canvas->transform().localScale().x, 0.0f, 1e-5f) << "the panel closes on leaving";
  }
}

TEST_F(RewardedCurrencyTest, AWatchedAdvertisementPaysEachTimeAndAnAbandonedOneNothing) {
  WalkIn();
  Watch(false);
  EXPECT_EQ(game->Currency(), 0);
  Watch(true);
  // The keeper never leaves between views, so one entry is enough for repeated payouts: 2 * 1000 =
  // 2000.
  Watch(true);
  EXPECT_EQ(game->Currency(), 2000) << "the pickup is never used up";
  int booked = 0;
  for (const auto& event : AnalyticsEvents("resource"))
    if (event.value("itemType", "") == "rewarded") booked += event.value("amount", 0);
  EXPECT_EQ(booked, 2000);
  EXPECT_EQ(AnalyticsEvents("rewardedCash").size(), 2u);
}

TEST_F(RewardedCurrencyTest, TheModelSpinsAndBobsWhileShown) {
  const glm::vec3 start = pickup->visual->transform().localPosition();
  Step(50);
  EXPECT_GT(pickup->visual->transform().localPosition().y, start.y + 0.1f);
  EXPECT_GT(std::abs(pickup->visual->transform().eulerAngles().y), 1.0f);
  pickup->gameObject().SetActive(false);
  // Read after hiding the pickup, so that an exact comparison is enough to show that no later step
  // moves the model.
  const glm::vec3 stopped = pickup->visual->transform().localPosition();
  Step(10);
  EXPECT_EQ(pickup->visual->transform().localPosition(), stopped) << "hidden, it stands still";
}
