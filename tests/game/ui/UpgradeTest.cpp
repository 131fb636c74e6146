/*
 * Drives the shipped upgrade menu through its own buttons and checks what a purchase does to the
 * price label, saved level, stored value, cash, analytics log and live keeper. SetUp starts a game
 * with a catch zone, loads the saved upgrades and shows a menu. Most tests then find a slot with
 * Slot() and press it through Buy(), which also closes an advertisement. Slots, `data` and keeper
 * work on the same saved state, so a test first sets cash or levels there and then refreshes or
 * rebuilds the menu. The last tests cover the vehicle tab, the catch marker and the desk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/animals/AnimalFixture.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UiGameComponents.hpp"
#include "ui/UpgradeDesk.hpp"
#include "ui/UpgradePanels.hpp"
#include "ui/UpgradeRules.hpp"

using menagerie::SlotUpgrade;
using menagerie::UpgradeType;

namespace {

/// The keeper with its catch zone in a started game, and the shipped upgrade menu as the game
/// controller's.
class UpgradeTest : public testing_support::AnimalTest {
protected:
  // The UI components are registered before WithMenu() copies the menu template, which is made of
  // them.
  void SetUp() override {
    AnimalTest::SetUp();
    menagerie::RegisterUiGameComponents();
    PlayWithCatchZone();
    data->LoadAllUpgrades();
    WithMenu();
  }

  /// A fresh copy of the shipped menu, shown; the one before is destroyed, as after a restart.
  void WithMenu() {
    // `menu` is null on the first call, from SetUp. On a later call the old slots die here, so a
    // reference from Slot() must be fetched again afterwards.
    if (menu) engine::DestroyImmediate(menu->gameObject());
    const engine::GameObject* original = engine::Resources::Load("UI/MenuUpgrade");
    // A failed ASSERT returns from this helper alone. In SetUp the recorded fatal failure then
    // keeps the test body from running.
    ASSERT_NE(original, nullptr);
    menu = engine::Instantiate(*original).GetComponent<menagerie::MenuUpgrade>();
    game->menuUpgrade = *menu;
    menu->Display();
    Step();
  }

  SlotUpgrade& Slot(UpgradeType type) {
    for (const auto& slot : menu->slots)
      if (slot && slot->upgradeType == type) return *slot;
    // ADD_FAILURE marks the test as failed but does not return, so the first slot stands in to
    // give the caller a valid reference.
    ADD_FAILURE() << "no slot for " << menagerie::UpgradeName(type);
    return *menu->slots.front();
  }

  /// Opens the slot's tab and presses its buy button with `cash` held; an interstitial that
  /// comes up is closed.
  void Buy(SlotUpgrade& slot, int cash) {
    const bool jeep = menagerie::UpgradeRules::IsVehicle(slot.upgradeType);
    (jeep ? menu->bVehicleUpgrade : menu->bPlayerUpgrade)->onClick.Invoke();
    Step();
    // Set right before the press, so the purchase is decided on exactly this sum: 400 held against
    // a price of 400 leaves 0.
    data->SetCurrency(cash);
    slot.bBuy->onClick.Invoke();
    CloseAd();
  }
  // Lets an open advertisement run 6 seconds before closing it, which is enough for a rewarded one
  // to grant its upgrade; closing it at once grants nothing. With none open this is a plain
  // Step().
  void CloseAd() {
    menagerie::AdsManager& ads = klManager().adsManager();
    if (ads.IsInterstitialOrRewardedVisible()) {
      engine::Application::Advance(6.0f, 6.0f);
      ads.Close();
    }
    Step();
  }
  static menagerie::KLManager& klManager() { return *menagerie::KLManager::Instance(); }

  // Adds up the cash that the log books for upgrades. An event without an amount counts as 0, and
  // a rewarded purchase leaves the sum unchanged.
  static int UpgradeCharges() {
    int sum = 0;
    for (const auto& event : AnalyticsEvents("resource"))
      if (event.value("itemType", "") == "upgrade") sum += event.value("amount", 0);
    return sum;
  }

  menagerie::MenuUpgrade* menu = nullptr;
};

}  // namespace

TEST_F(UpgradeTest, PricesDoubleWithEachPurchaseUntilTheSlotSellsOut) {
  SlotUpgrade& slot = Slot(UpgradeType::BagCapacity);
  ASSERT_EQ(slot.price, 400) << "the shipped price at level 1";
  data->SetCurrency(1000000);
  // The label depends on the cash held, so it is refreshed after the cash is set; with less than
  // 400 it would read "Free".
  menu->UpdatePrice();
  EXPECT_EQ(slot.priceText->text, "400");
  const int shownAfter[] = {800, 1600, 3200};
  // Buying from level n leads to level n + 1 and doubles the price: the first pass reaches level 2
  // and shows 800, the third reaches level 4 and shows 3200.
  for (int bought = 1; bought <= 3; ++bought) {
    Buy(slot, 1000000);
    EXPECT_EQ(data->GetMaxCapacityUpgradeLevel(), bought + 1);
    EXPECT_EQ(slot.priceText->text, std::to_string(shownAfter[bought - 1]));
    EXPECT_TRUE(slot.bBuy->interactable);
  }
  // The fourth purchase pays 3200 and reaches level 5, the top, where no further price exists.
  Buy(slot, 1000000);
  EXPECT_EQ(data->GetMaxCapacityUpgradeLevel(), 5);
  EXPECT_EQ(slot.priceText->text, "Sold Out");
  EXPECT_FALSE(slot.bBuy->interactable);
  const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
  EXPECT_EQ(slot.icon->color, grey);
  EXPECT_EQ(slot.priceText->transform().parent()->GetComponent<engine::Image>()->color, grey);
  // Buy() invokes onClick directly although the button is no longer interactable, so the slot's
  // own handler has to refuse the sale.
  Buy(slot, 1000000);
  EXPECT_EQ(data->GetMaxCapacityUpgradeLevel(), 5) << "a sold-out slot sells nothing";
  EXPECT_EQ(game->Currency(), 1000000) << "and charges nothing";
  EXPECT_EQ(UpgradeCharges(), 400 + 800 + 1600 + 3200) << "the log books every purchase";
}

// Level 3 is two doublings above the authored price, 600 * 2 * 2 = 2400. The second load catches a
// price computed from the one already loaded, which would give 9600.
TEST_F(UpgradeTest, ASavedLevelLoadsItsPriceFromTheAuthoredOneHoweverOftenItLoads) {
  data->SetCatchRadiusUpgradeLevel(3);
  data->SetMaxCapacityVehicleUpgradeLevel(5);
  WithMenu();
  SlotUpgrade& radius = Slot(UpgradeType::CatchRadius);
  const int authored = 600;
  for (int load = 0; load < 2; ++load) {
    menu->LoadUpgrade();
    EXPECT_EQ(radius.currentUpgradeLevel, 3);
    EXPECT_EQ(radius.price, authored * 4) << "load " << load;
  }
  EXPECT_EQ(Slot(UpgradeType::VehicleBagCapacity).priceText->text, "Sold Out");
}

TEST_F(UpgradeTest, EnoughCashBuysWithCashAndLessGoesRewarded) {
  SlotUpgrade& slot = Slot(UpgradeType::MoveSpeed);
  // One below the price of 400 switches the slot to the rewarded offer, and exactly 400 switches
  // it back to cash.
  data->SetCurrency(399);
  menu->UpdatePrice();
  EXPECT_EQ(slot.priceText->text, "Free");
  EXPECT_EQ(slot.icon->icon, slot.spriteRewarded);
  data->SetCurrency(400);
  menu->UpdatePrice();
  EXPECT_EQ(slot.priceText->text, "400");
  EXPECT_EQ(slot.icon->icon, slot.spriteMoney);

  Buy(slot, 400);
  EXPECT_EQ(game->Currency(), 0) << "cash equal to the price pays it";
  EXPECT_EQ(slot.currentUpgradeLevel, 2);

  // 799 against 800: the rewarded advertisement, abandoned and then watched.
  data->SetCurrency(799);
  // Pressed without Buy(), whose CloseAd() would sit through the advertisement; here it has to be
  // closed early.
  slot.bBuy->onClick.Invoke();
  ASSERT_TRUE(klManager().adsManager().IsInterstitialOrRewardedVisible());
  klManager().adsManager().Close();
  Step();
  EXPECT_EQ(slot.currentUpgradeLevel, 2) << "an abandoned advertisement grants nothing";
  slot.bBuy->onClick.Invoke();
  CloseAd();
  EXPECT_EQ(slot.currentUpgradeLevel, 3);
  EXPECT_EQ(slot.price, 1600);
  EXPECT_EQ(game->Currency(), 799) << "a rewarded purchase costs nothing";
  // Two steps of 0.5, one paid and one rewarded, so both kinds of purchase raise the value alike.
  EXPECT_FLOAT_EQ(data->GetMoveSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(keeper->addedMoveSpeedInCatchZone, 1.0f);
  EXPECT_EQ(UpgradeCharges(), 400);
  const auto bought = AnalyticsEvents("upgradeBought");
  ASSERT_EQ(bought.size(), 2u);
  // The defaults are the opposite of the expected values, so an event lacking the "rewarded" field
  // fails the check.
  EXPECT_FALSE(bought[0].value("rewarded", true));
  EXPECT_TRUE(bought[1].value("rewarded", false));
}

TEST_F(UpgradeTest, EachUpgradeStepsItsStoredValueAndTheKeeperOrJeepTakesIt) {
  // `afterOne` is the stored value after the first purchase and `atTop` after the fourth. Three
  // equal steps lie between them: bag capacity goes 5, 7, 9, 11, while catch speed is a time and
  // falls from 1.85 by 0.15 to 1.4.
  struct Case {
    UpgradeType type;
    float afterOne;
    float atTop;
  };
  const Case cases[] = {
      {UpgradeType::BagCapacity, 5.0f, 11.0f},         {UpgradeType::MoveSpeed, 0.5f, 2.0f},
      {UpgradeType::CatchSpeed, 1.85f, 1.4f},          {UpgradeType::CatchRadius, 3.25f, 4.0f},
      {UpgradeType::VehicleBagCapacity, 25.0f, 55.0f}, {UpgradeType::VehicleMoveSpeed, 5.0f, 11.0f},
      {UpgradeType::VehicleCatchSpeed, 1.7f, 0.8f},    {UpgradeType::VehicleCatchRadius, 3.65f, 5.6f},
  };
  // The jeep's slots sit on the vehicle tab, which opens from keeper level 3.
  keeper->SetLevel(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(menagerie::UpgradeName(c.type));
    // Reads the saved upgrades afresh on each call, so the checks see what was stored and not what
    // the slot displays. The default branch serves both radius types.
    auto stored = [&] {
      const menagerie::SavedUpgrades s = data->ReadSavedUpgrades();
      const menagerie::CatcherUpgrades& v = menagerie::UpgradeRules::IsVehicle(c.type) ? s.vehicle : s.keeper;
      switch (c.type) {
        case UpgradeType::BagCapacity:
        case UpgradeType::VehicleBagCapacity: return static_cast<float>(v.maximumCapacity);
        case UpgradeType::MoveSpeed:
        case UpgradeType::VehicleMoveSpeed: return v.addedMoveSpeedInCatchZone;
        case UpgradeType::CatchSpeed:
        case UpgradeType::VehicleCatchSpeed: return v.catchSpeed;
        default: return v.catchRadius;
      }
    };
    SlotUpgrade& slot = Slot(c.type);
    Buy(slot, 1000000);
    EXPECT_NEAR(stored(), c.afterOne, 1e-4f);
    for (int i = 0; i < 3; ++i) Buy(slot, 1000000);
    EXPECT_NEAR(stored(), c.atTop, 1e-4f);
  }
  // What the keeper holds now: its own values live, the jeep's for the jeep to take.
  EXPECT_EQ(catcher->maximumCapacity, 11);
  EXPECT_NEAR(catcher->catchSpeed, 1.4f, 1e-4f);
  EXPECT_NEAR(sphere->radius, 4.0f, 1e-4f);
  EXPECT_NEAR(keeper->addedMoveSpeedInCatchZone, 2.0f, 1e-4f);
  EXPECT_EQ(keeper->savedUpgrades().vehicle.maximumCapacity, 55);
  EXPECT_NEAR(keeper->savedUpgrades().vehicle.catchRadius, 5.6f, 1e-4f);
}

// Starting at 0.1, a step of 0.15 for the keeper or 0.3 for the jeep would go below zero; the
// result must be exactly 0, hence the comparison without tolerance.
TEST_F(UpgradeTest, CatchTimesStopAtZero) {
  keeper->SetLevel(3);
  data->SetCatchSpeed(0.1f);
  data->SetCatchSpeedVehicle(0.1f);
  for (UpgradeType type : {UpgradeType::CatchSpeed, UpgradeType::VehicleCatchSpeed}) {
    Buy(Slot(type), 1000000);
    const menagerie::SavedUpgrades s = data->ReadSavedUpgrades();
    EXPECT_EQ(type == UpgradeType::CatchSpeed ? s.keeper.catchSpeed : s.vehicle.catchSpeed, 0.0f)
        << menagerie::UpgradeName(type);
  }
  EXPECT_EQ(catcher->catchSpeed, 0.0f);
}

TEST_F(UpgradeTest, TheVehicleTabOpensFromKeeperLevelThree) {
  struct Case {
    int level;
    bool open;
  };
  // Closed and open levels alternate, so each Display() has to undo the look left by the case
  // before it.
  for (const Case c : {Case{2, false}, Case{3, true}, Case{0, false}, Case{7, true}}) {
    keeper->SetLevel(c.level);
    menu->Hide();
    menu->Display();
    EXPECT_EQ(menu->bVehicleUpgrade->interactable, c.open) << c.level;
    EXPECT_EQ(menu->lockImage->gameObject().activeSelf(), !c.open) << c.level;
    EXPECT_EQ(menu->vehicleImage->gameObject().activeSelf(), c.open) << c.level;
    EXPECT_EQ(menu->bVehicleUpgrade->GetComponent<engine::Image>()->color,
              c.open ? menu->unselectedColor : menu->lockedColor)
        << c.level;
    EXPECT_TRUE(menu->menuPlayerUpgrade->gameObject().activeSelf()) << "the menu opens on the keeper tab";
  }
}

TEST_F(UpgradeTest, TheRadiusUpgradeResizesTheMarkerWhileTheKeeperIsInACatchArea) {
  catcher->ActiveCatchZone();
  // The marker takes time to reach its size, so the test waits 30 steps for 3.0 and again after
  // the purchase for 3.25.
  Step(30);
  ASSERT_TRUE(keeper->isInCatchZone);
  ASSERT_NEAR(ring->transform().localScale().x, 3.0f, 1e-3f);
  Buy(Slot(UpgradeType::CatchRadius), 1000000);
  Step(30);
  EXPECT_NEAR(ring->transform().localScale().x, 3.25f, 1e-3f);
  EXPECT_NEAR(sphere->radius, 3.25f, 1e-4f);
}

TEST_F(UpgradeTest, TheDeskOpensTheMenuAndItsFirstVisitIsATutorialStep) {
  // SetUp leaves the menu shown, which would make the first visit pass without the desk doing
  // anything.
  menu->Hide();
  auto& object = engine::GameObject::Create("Desk");
  object.transform().SetPosition({0.0f, 0.0f, -15.0f});
  auto& trigger = object.AddComponent<engine::SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 1.5f;
  object.AddComponent<menagerie::UpgradeDesk>();
  Step();
  // The second visit shows that the desk still opens the menu once the tutorial step is done.
  // Moving the keeper far away between visits closes the menu and lets it enter the trigger again.
  for (int visit = 0; visit < 2; ++visit) {
    keeper->transform().SetPosition({0.0f, 0.0f, -15.0f});
    Step(2);
    EXPECT_TRUE(menu->gameObject().activeSelf()) << visit;
    EXPECT_TRUE(data->GetTutoStepSix());
    keeper->transform().SetPosition({-30.0f, 0.0f, 30.0f});
    Step(2);
    EXPECT_FALSE(menu->gameObject().activeSelf()) << visit;
  }
}
