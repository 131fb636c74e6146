/*
 * Plays the Meadow scene one frame at a time, walking with injected keys and tapping real buttons,
 * then compares pens, cash, menus and the analytics log with what the purchases should have
 * caused. Each test begins with Start, which loads the scene and sets the inherited `keeper` that
 * WalkTo steers. Purchases at zones go through PayAt, while extra cash is granted through the
 * wallet so that it is logged like any other change. Expected amounts are measured from a balance
 * read before the grant, so the tests don't depend on the starting cash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ShippedScenePlay.hpp"
#include "core/Game.hpp"
#include "core/Wallet.hpp"
#include "economy/PaymentZone.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "animals/PlayerCatch.hpp"
#include "engine/ui/Text.hpp"
#include "player/PlayerMovementBehaviour.hpp"
#include "player/PlayerMovementManager.hpp"
#include "ui/BoostButton.hpp"
#include "ui/BoostUI.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UpgradeDesk.hpp"
#include "ui/MenuGame.hpp"
#include "ui/UILevelUpPopUp.hpp"
#include "zoo/Enclosure.hpp"

namespace {

/// The first map's progression played on the shipped scene: the keeper pays its payment zones
/// with the HUD's button, and a restart finds what they unlocked.
class ProgressionPlay : public testing_support::ShippedScenePlay {
protected:
  // Calling this a second time within a test stands for a restart, and `keeper` is looked up anew
  // each time because the earlier pointer belongs to the previous load. The load is checked with
  // EXPECT, since a fatal ASSERT needs a function returning void.
  menagerie::Game& Start() {
    EXPECT_TRUE(engine::SceneManager::LoadScene("Meadow")) << (errors.empty() ? "" : errors.front());
    Frames(0.5f);
    menagerie::Game& game = Only<menagerie::Game>();
    game.SetState(menagerie::Game::States::Playing);
    keeper = &Only<menagerie::Player>();
    return game;
  }

  // Inactive objects are searched too, so a zone still waiting for its turn is found and null
  // means that no zone with this id is in the scene at all.
  static menagerie::PaymentZone* Zone(const std::string& id) {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto* zone : root->GetComponentsInChildren<menagerie::PaymentZone>(true))
        if (zone->uniqueId == id) return zone;
    return nullptr;
  }
  // Unlike Zone, this leaves out inactive objects, so null covers both a missing pen and one that
  // is present but still switched off.
  static menagerie::Enclosure* ActivePen(menagerie::AnimalType type) {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto* pen : root->GetComponentsInChildren<menagerie::Enclosure>())
        if (pen->typeEnclosure == type) return pen;
    return nullptr;
  }
  /// An object of the map (a direct child of a scene root) named `name`, or null.
  static engine::Transform* MapObject(const std::string& name) {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (engine::Transform* found = root->transform().Find(name)) return found;
    return nullptr;
  }
  // Counts hidden pop-ups as well, so zero means they are gone from the HUD and not merely
  // switched off.
  static int LevelUpPopUps(menagerie::MenuGame& hud) {
    return static_cast<int>(hud.GetComponentsInChildren<menagerie::UILevelUpPopUp>(true).size());
  }

  /// Walks onto the zone and presses the payment button; the payment and any interstitial run.
  void PayAt(menagerie::PaymentZone& zone, menagerie::MenuGame& hud) {
    // The goal is a function because WalkTo asks for the position again on every frame.
    ASSERT_TRUE(WalkTo([&] { return zone.transform().position(); }, 0.5f, 40.0f)) << zone.uniqueId;
    ASSERT_TRUE(hud.gButtonPaymentZone->activeSelf()) << "the payment button shows on " << zone.uniqueId;
    Tap(*hud.bButtonPaymentZone);
    // These 480 frames must cover both the payment and an interstitial, which Frame closes as soon
    // as it may be closed.
    Frames(8.0f);
  }
};

}  // namespace

TEST_F(ProgressionPlay, TheKeeperPaysTheChainOfPenZonesAndARestartRestoresBoth) {
  menagerie::Game& game = Start();
  auto& hud = Only<menagerie::MenuGame>();
  EXPECT_EQ(keeper->level(), 0);
  ASSERT_NE(ActivePen(menagerie::AnimalType::Deer), nullptr) << "the deer pen is there from the start";
  EXPECT_EQ(ActivePen(menagerie::AnimalType::Fox), nullptr) << "the fox pen waits for its zone";
  menagerie::PaymentZone* fox = Zone("FoxPen");
  menagerie::PaymentZone* wolf = Zone("WolfPen");
  ASSERT_NE(fox, nullptr);
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(fox->tAmount->text, "Free");
  EXPECT_FALSE(wolf->gameObject().activeSelf()) << "the second zone follows the first";
  // Both later balance checks count from here: the free fox pen leaves it unchanged, then a grant
  // of 1500 less the wolf pen's 1000 gives +500.
  const int cashAtStart = game.Currency();

  PayAt(*fox, hud);
  EXPECT_EQ(keeper->level(), 1);
  ASSERT_NE(ActivePen(menagerie::AnimalType::Fox), nullptr);
  ASSERT_EQ(LevelUpPopUps(hud), 1);
  EXPECT_EQ(hud.GetComponentInChildren<menagerie::UILevelUpPopUp>()->tAnimalName->text, "Fox");
  EXPECT_EQ(game.Currency(), cashAtStart) << "the first pen is free";
  Tap(*hud.GetComponentInChildren<menagerie::UILevelUpPopUp>()->btnContinue);
  EXPECT_EQ(LevelUpPopUps(hud), 0);
  // Looked up again after the purchase, and checked with activeInHierarchy, which also requires
  // every parent to be active.
  wolf = Zone("WolfPen");
  ASSERT_NE(wolf, nullptr);
  ASSERT_TRUE(wolf->gameObject().activeInHierarchy());
  EXPECT_EQ(wolf->cost, 1000) << "priced at the level reached";
  EXPECT_EQ(MapObject("FoxPlotBarrier"), nullptr);

  menagerie::Wallet::Execute(game, {menagerie::CashChange::Flow::Source, 1500, "grant", "test", std::nullopt});
  PayAt(*wolf, hud);
  EXPECT_EQ(keeper->level(), 2);
  EXPECT_NE(ActivePen(menagerie::AnimalType::Wolf), nullptr);
  EXPECT_EQ(game.Currency(), cashAtStart + 500);
  // The log books +1500 for the grant and -1000 for the pen, so its sum must equal the 500 gained
  // in the wallet.
  EXPECT_EQ(LoggedCashChange(), game.Currency() - cashAtStart) << "the log alone accounts for the cash";
  EXPECT_EQ(AnalyticsEventCount("zonePurchased"), 2);
  EXPECT_EQ(LevelUpPopUps(hud), 1);

  // The next session: both pens grow in again, their zones and barriers are gone.
  menagerie::Game& again = Start();
  Frames(2.0f);
  // This is the keeper of the reloaded scene, so level 2 must come from what was saved.
  EXPECT_EQ(keeper->level(), 2);
  EXPECT_EQ(again.Currency(), cashAtStart + 500);
  EXPECT_NE(ActivePen(menagerie::AnimalType::Fox), nullptr);
  EXPECT_NE(ActivePen(menagerie::AnimalType::Wolf), nullptr);
  EXPECT_EQ(Zone("FoxPen"), nullptr);
  EXPECT_EQ(Zone("WolfPen"), nullptr);
  EXPECT_EQ(MapObject("FoxPlotBarrier"), nullptr);
  EXPECT_EQ(MapObject("WolfPlotBarrier"), nullptr);
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

TEST_F(ProgressionPlay, TheSuperJeepZoneBringsTheSuperJeepToItsOwnParkingAndTheKeeperTakesIt) {
  menagerie::Game& game = Start();
  auto& hud = Only<menagerie::MenuGame>();
  menagerie::PaymentZone* zone = Zone("SuperJeep");
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(zone->gameObject().activeInHierarchy()) << "offered from the start";
  EXPECT_FALSE(keeper->jeepController->isJeep4K) << "the ordinary jeep until then";
  // Granting exactly the zone's cost makes it affordable whatever the starting balance is.
  menagerie::Wallet::Execute(game, {menagerie::CashChange::Flow::Source, zone->cost, "grant", "test", std::nullopt});

  PayAt(*zone, hud);
  EXPECT_EQ(keeper->level(), 0) << "a jeep is no pen";
  // Read after the payment, because the purchase changes which jeep the keeper refers to.
  menagerie::JeepController* jeep = keeper->jeepController.get();
  ASSERT_NE(jeep, nullptr);
  EXPECT_TRUE(jeep->isJeep4K);
  EXPECT_TRUE(jeep->gameObject().activeInHierarchy());
  ASSERT_TRUE(jeep->parking);
  EXPECT_EQ(jeep->parking->gameObject().name(), "SuperJeepParking");
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

TEST_F(ProgressionPlay, AnUpgradeBoughtAtTheDeskChangesTheCatchZoneAtOnce) {
  menagerie::Game& game = Start();
  auto& desk = Only<menagerie::UpgradeDesk>();
  auto& menu = Only<menagerie::MenuUpgrade>();
  auto& zone = *keeper->GetComponentInChildren<menagerie::PlayerCatch>(true);
  const int capacity = zone.maximumCapacity;
  const int cashAtStart = game.Currency();
  menagerie::Wallet::Execute(game, {menagerie::CashChange::Flow::Source, 2000, "grant", "test", std::nullopt});

  ASSERT_TRUE(WalkTo([&] { return desk.transform().position(); }, 0.5f, 30.0f));
  ASSERT_TRUE(menu.gameObject().activeSelf()) << "the desk opens the menu";
  menagerie::SlotUpgrade* bag = nullptr;
  for (const auto& slot : menu.slots)
    if (slot->upgradeType == menagerie::UpgradeType::BagCapacity) bag = slot.get();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->priceText->text, "400");
  Tap(*bag->bBuy);
  Frames(7.0f);  // an interstitial may come first
  EXPECT_EQ(zone.maximumCapacity, capacity + 2);
  EXPECT_EQ(bag->priceText->text, "800");
  // The 2000 granted less the 400 price shown before the purchase; the 800 now shown is the price
  // of the next step.
  EXPECT_EQ(game.Currency(), cashAtStart + 1600);
  EXPECT_EQ(LoggedCashChange(), game.Currency() - cashAtStart) << "the log alone accounts for the cash";

  // The goal lies 6 units from the desk and WalkTo accepts 0.8 units around it, so the keeper ends
  // up roughly 5 units away or more.
  ASSERT_TRUE(WalkTo([&] { return desk.transform().position() + glm::vec3(0.0f, 0.0f, -6.0f); }, 0.8f, 30.0f));
  EXPECT_FALSE(menu.gameObject().activeSelf()) << "walking off closes it";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

TEST_F(ProgressionPlay, ASpeedBoostFromARewardedAdvertisementEndsOnTime) {
  menagerie::Game& game = Start();
  auto& hud = Only<menagerie::MenuGame>();
  auto& popup = *hud.GetComponentInChildren<menagerie::BoostUI>(true);
  menagerie::BoostButton& speed = *popup.speedBoost;
  menagerie::PMBDefault& walking = *keeper->playerMovementManager()->defaultMovement();
  // Read before the boost, since the boost alters INITIAL_SPEED itself despite its constant-like
  // name.
  const float base = walking.INITIAL_SPEED;
  const int cashAtStart = game.Currency();

  Tap(*speed.bBoost);
  ASSERT_TRUE(popup.gameObject().activeSelf());
  Tap(*popup.bGetIt);
  // Waits at most 600 frames and stops on the first one with the boost running, so the timing
  // below starts close to the boost's own start.
  for (int frame = 0; frame < 60 * 10 && !speed.isRunning(); ++frame) Frame();
  ASSERT_TRUE(speed.isRunning()) << "the advertisement paid out";
  EXPECT_FALSE(popup.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(walking.INITIAL_SPEED, base * speed.multiplier);
  // The end is bracketed: still running one second before the duration is up, and over half a
  // second after it. A duration of 30 would be checked at 29 and 30.5 seconds.
  Frames(static_cast<float>(speed.boostDuration) - 1.0f);
  EXPECT_TRUE(speed.isRunning());
  Frames(1.5f);
  EXPECT_FALSE(speed.isRunning());
  EXPECT_FLOAT_EQ(walking.INITIAL_SPEED, base);
  EXPECT_TRUE(speed.bBoost->interactable);
  EXPECT_EQ(game.Currency(), cashAtStart);
  EXPECT_EQ(LoggedCashChange(), 0) << "a boost moves no cash";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}
