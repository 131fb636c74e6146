/*
 * Plays the buying of map zones from start to finish: a zone is built from a small description,
 * the keeper is moved onto it, the payment button's action is called and simulated time runs while
 * cash drains into the price. Results are read back from the HUD, the saved data, the analytics
 * log and the sound counts. Order matters throughout, since the action is bound by walking on, the
 * keeper level must be set before a zone starts because its price derives from it, and a follow-up
 * zone must exist before the zone that reveals it. The last test rebuilds bought zones under their
 * old ids to check restoring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "economy/PaymentZone.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Particles.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/EconomyFixture.hpp"
#include "player/Player.hpp"
#include "zoo/Enclosure.hpp"

using menagerie::PaymentZone;

namespace {

/// One zone as a map authors it: the marking and price label below it, the holder of what it
/// unlocks (a pen or a plain object), a wall, and optionally a follow-up zone.
struct ZoneSetup {
  // Suffix of the object names and also the key under which the purchase is saved, so a test needs
  // a fresh id for an unpaid zone and the same id again to see one restored. The tests fill this
  // struct with designated initialisers, which must follow the order of the fields.
  std::string id;
  glm::vec3 at{0.0f, 0.0f, -20.0f};
  // Left empty, the price scales with the keeper level; a value, even 0, fixes it, so 0 means a
  // fixed price of nothing rather than "not set".
  std::optional<int> fixedCost{};
  bool guardsPen = false;
  // Has to be built first, and inactive, because the zone under construction stores a reference to
  // it.
  engine::GameObject* followUp = nullptr;
};

// The plain pointers are good only while their objects live. A restored zone destroys itself, so a
// test that outlasts it needs an engine::Ref, as the wall has.
struct BuiltZone {
  PaymentZone* zone = nullptr;
  engine::GameObject* unlocked = nullptr;
  /// Gone once the zone is bought or restored.
  engine::Ref<engine::GameObject> wall;
  engine::Text* label = nullptr;
};

class PaymentZoneTest : public testing_support::EconomyTest {
protected:
  // The fountain must neither run on its own nor vanish when done, as the tests ask it whether the
  // bills have stopped. The keeper then leaves for a far corner, so that a zone built later does
  // not start out with the keeper on it.
  void SetUp() override {
    EconomyTest::SetUp();
    PlayWithCatchZone();
    auto& drop = engine::GameObject::Create("BillDrop");
    drop.transform().SetParent(&keeper->transform(), false);
    billDrop = &drop.AddComponent<engine::ParticleFountain>();
    billDrop->duration = 0.0f;
    billDrop->destroyWhenDone = false;
    keeper->psBilletDrop = *billDrop;
    WalkOff();
  }

  /// Builds the zone inactive when `startActive` is false, as a follow-up zone waits.
  BuiltZone MakeZone(const ZoneSetup& setup, bool startActive = true) {
    // The object is switched off before the component is added and on again after the last field
    // is set, so the zone starts with its id, cost and references in place. The closing step lets
    // an active zone work out its price and fill its label, which callers read straight away.
    BuiltZone built;
    auto& object = engine::GameObject::Create("Zone" + setup.id);
    object.SetActive(false);
    object.transform().SetPosition(setup.at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {3.0f, 2.0f, 3.0f};
    PaymentZone& zone = object.AddComponent<PaymentZone>();
    zone.uniqueId = setup.id;
    // Both fields come from one optional: with no fixed cost the 0 written here is a placeholder
    // that the level-based price replaces when the zone starts.
    zone.noScalableCost = setup.fixedCost.has_value();
    zone.cost = setup.fixedCost.value_or(0);
    auto& visual = Child(object, "Visual");
    zone.visual = visual;
    built.label = &Child(visual, "Price").AddComponent<engine::Text>();
    zone.tAmount = *built.label;
    auto& holder = engine::GameObject::Create("Unlocks" + setup.id);
    if (setup.guardsPen) {
      built.unlocked = &MakePen(menagerie::AnimalType::Fox, setup.at + glm::vec3(0.0f, 0.0f, -8.0f), 2, 2).gameObject();
    } else {
      built.unlocked = &engine::GameObject::Create("Area" + setup.id);
    }
    // Keeps the world position, so a pen stays 8 units behind its zone although its holder sits
    // elsewhere. The holder, not the pen, is what the zone is given to activate.
    built.unlocked->transform().SetParent(&holder.transform(), true);
    zone.activeAfterBuy = holder;
    built.wall = engine::GameObject::Create("Wall" + setup.id);
    zone.wall = built.wall;
    if (setup.followUp) zone.otherPaymentZone = *setup.followUp;
    built.zone = &zone;
    if (startActive) object.SetActive(true);
    Step();
    return built;
  }

  static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    auto& child = engine::GameObject::Create(name);
    child.transform().SetParent(&parent.transform(), false);
    return child;
  }

  // Moves the keeper by position instead of walking it; the two steps give the physics time to
  // report the trigger contact and the zone time to react. WalkOff relies on the same for leaving.
  void WalkOnto(const PaymentZone& zone) {
    keeper->transform().SetPosition(zone.transform().position());
    Step(2);
  }
  void WalkOff() {
    keeper->transform().SetPosition({-30.0f, 0.0f, 30.0f});
    Step(2);
  }
  // Calls the bound action directly, without a click on the button. The assertion guards against
  // calling an empty function, but it ends this helper alone, and the calling test runs on.
  void Press() {
    ASSERT_TRUE(hud->paymentAction) << "the zone bound the payment button";
    hud->paymentAction();
  }
  // Rounds up to whole fixed steps, so at least the requested time passes.
  static void Seconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / engine::Time::fixedDeltaTime))); }

  /// The amounts of the zone payments the analytics log booked, in order.
  static std::vector<int> ZoneCharges() {
    // The log keeps growing during a test, so the result covers all zones paid so far; a caller
    // interested in one payment has to drop the earlier entries.
    std::vector<int> charges;
    for (const auto& event : AnalyticsEvents("resource"))
      if (event.value("itemType", "") == "zone") {
        EXPECT_EQ(event.value("flow", ""), "sink");
        charges.push_back(event.value("amount", 0));
      }
    return charges;
  }
  static int Heard(const char* clip) { return engine::AudioSystem::Instance().OneShotCount(clip); }
  static int Sum(const std::vector<int>& values) {
    int sum = 0;
    for (int v : values) sum += v;
    return sum;
  }

  engine::ParticleFountain* billDrop = nullptr;
};

}  // namespace

// The scaling price is 1000 times the cube of the level: level 2 gives 8 x 1000 = 8000 and level 5
// gives 125 x 1000 = 125000. Level 0 and the negative level both read "Free", and a fixed 1010
// holds at level 4, where scaling would ask 64000.
TEST_F(PaymentZoneTest, AScalingPriceFollowsTheKeeperLevelAtStartAndAFixedPriceStays) {
  struct Case {
    int level;
    std::optional<int> fixedCost;
    const char* label;
  };
  const Case cases[] = {{0, {}, "Free"},     {1, {}, "1000"},    {2, {}, "8000"},   {3, {}, "27000"},
                        {5, {}, "125000"},   {4, 1010, "1010"},  {0, 0, "Free"},    {-2, {}, "Free"}};
  int n = 0;
  for (const Case& c : cases) {
    keeper->SetLevel(c.level);
    BuiltZone built = MakeZone({.id = "price" + std::to_string(n++), .fixedCost = c.fixedCost});
    EXPECT_EQ(built.label->text, c.label) << "level " << c.level;
    EXPECT_FALSE(built.unlocked->activeInHierarchy()) << "what the zone guards waits hidden";
  }
}

// A tick takes a twentieth of the price in whole numbers, at least 1, and no more than the cash or
// the price left. For 1010 that is 50, so twenty ticks pay 1000 and a last one pays 10. With 130
// in cash against 1000 the ticks are 50, 50 and 30, leaving 870 to pay. A price of 3 would give 0
// per tick, hence the ones.
TEST_F(PaymentZoneTest, PaymentsDrainTheCashInTicksAndNeverTakeMoreThanThePrice) {
  struct Case {
    const char* what;
    int level;
    std::optional<int> fixedCost;
    int cash;
    std::vector<int> charges;
    // Compared only when the zone stays unbought, since a bought zone may already be on its way
    // out.
    int costLeft;
    bool bought;
  };
  // Parentheses matter here: twenty elements of 400, where braces would make the two elements 20
  // and 400.
  const std::vector<int> twentyOf400(20, 400);
  std::vector<int> fixed1010(20, 50);
  fixed1010.push_back(10);
  const Case cases[] = {
      {"free zone", 0, {}, 500, {}, 0, true},
      {"level 2 with 10,000", 2, {}, 10000, twentyOf400, 0, true},
      {"level 1 with 130", 1, {}, 130, {50, 50, 30}, 870, false},
      {"fixed 1,010", 0, 1010, 5000, fixed1010, 0, true},
      {"no cash at all", 1, {}, 0, {}, 1000, false},
      {"price under 20 goes by ones", 0, 3, 10, {1, 1, 1}, 0, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keeper->SetLevel(c.level);
    data->SetCurrency(c.cash);
    // Remembers how many charges earlier cases logged, so they can be cut off the front before
    // comparing.
    const std::size_t logged = ZoneCharges().size();
    const std::string id = "pay" + std::to_string(n++);
    BuiltZone built = MakeZone({.id = id, .fixedCost = c.fixedCost});
    WalkOnto(*built.zone);
    EXPECT_TRUE(hud->paymentButtonShown);
    Press();
    EXPECT_FALSE(hud->paymentButtonShown) << "pressing hides the button";
    EXPECT_TRUE(built.zone->isPaying());
    Seconds(3.0f);
    std::vector<int> charges = ZoneCharges();
    charges.erase(charges.begin(), charges.begin() + static_cast<std::ptrdiff_t>(logged));
    EXPECT_EQ(charges, c.charges);
    EXPECT_EQ(game->Currency(), c.cash - Sum(charges)) << "the log accounts for the cash";
    EXPECT_EQ(data->GetPaymentZoneHasSpawn(id), c.bought);
    EXPECT_TRUE(billDrop->isDone()) << "the bills stop dropping when the payment ends";
    EXPECT_EQ(built.unlocked->activeInHierarchy(), c.bought);
    if (!c.bought) {
      EXPECT_EQ(built.zone->cost, c.costLeft);
      EXPECT_FALSE(built.zone->isPaying()) << "the payment pauses";
      if (!c.charges.empty()) {
        EXPECT_EQ(built.label->text, std::to_string(c.costLeft));
      }
    }
    // The cases build their zones on the same spot, so the keeper must be gone before the next one
    // appears.
    WalkOff();
  }
}

// Brackets the delay: still locked after 0.2 seconds, open by 0.3. With nothing to pay there are
// no ticks to wait for, yet the unlock does not come in the same instant as the press.
TEST_F(PaymentZoneTest, AFreeZoneCompletesAQuarterSecondAfterThePress) {
  BuiltZone built = MakeZone({.id = "free"});
  WalkOnto(*built.zone);
  Press();
  Seconds(0.2f);
  EXPECT_FALSE(built.unlocked->activeInHierarchy());
  Seconds(0.1f);
  EXPECT_TRUE(built.unlocked->activeInHierarchy());
  EXPECT_TRUE(data->GetTutoStepOne()) << "the first purchase is the tutorial's first step";
}

TEST_F(PaymentZoneTest, LeavingMidPaymentStopsAtTheNextTickAndAnotherPressStartsAfresh) {
  keeper->SetLevel(2);
  data->SetCurrency(100000);
  BuiltZone built = MakeZone({.id = "leave"});
  WalkOnto(*built.zone);
  Press();
  Seconds(0.5f);
  WalkOff();
  Seconds(0.5f);
  EXPECT_FALSE(built.zone->isPaying());
  // How many ticks fit in is left open; the test checks that cash and remaining price agree. Ticks
  // of 400 leave a multiple of 400, so the new twentieth divides evenly: with 6000 left, for
  // example, it would be 300.
  const int left = built.zone->cost;
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 8000);
  EXPECT_EQ(game->Currency(), 100000 - (8000 - left)) << "what was paid stays paid";
  WalkOnto(*built.zone);
  Press();
  Seconds(0.3f);
  const std::vector<int> charges = ZoneCharges();
  EXPECT_EQ(charges.back(), left / 20) << "a new payment takes a twentieth of what is left";
  Seconds(2.0f);
  EXPECT_EQ(game->Currency(), 92000);
  EXPECT_EQ(Sum(ZoneCharges()), 8000);
}

TEST_F(PaymentZoneTest, PressingAgainWhilePayingChargesOnceAndRaisesTheLevelOnce) {
  keeper->SetLevel(2);
  data->SetCurrency(10000);
  BuiltZone built = MakeZone({.id = "twice", .guardsPen = true});
  WalkOnto(*built.zone);
  Press();
  Seconds(0.4f);
  // Off and back on takes four steps, short enough for the payment begun by the first press to be
  // still running. The two further presses must not start a second drain: 10000 - 8000 leaves
  // 2000, and the level goes from 2 to 3 once.
  WalkOff();
  WalkOnto(*built.zone);
  Press();
  Press();
  Seconds(3.0f);
  EXPECT_EQ(game->Currency(), 2000);
  EXPECT_EQ(keeper->level(), 3);
  EXPECT_EQ(hud->levelUpPopUps, 1);
}

TEST_F(PaymentZoneTest, BuyingAPenRaisesTheKeeperLevelAndLaterZonesCostMore) {
  keeper->SetLevel(2);
  data->SetCurrency(10000);
  const int gameLevel = data->GetLevel();
  // Built while the level is 2 but left inactive, so its price is not worked out yet. It starts
  // after the pen has raised the level to 3 and therefore asks 27000 instead of 8000.
  BuiltZone next = MakeZone({.id = "next", .at = {0.0f, 0.0f, -35.0f}}, false);
  BuiltZone pen = MakeZone({.id = "pen", .guardsPen = true, .followUp = &next.zone->gameObject()});
  WalkOnto(*pen.zone);
  Press();
  Seconds(2.0f);
  EXPECT_EQ(keeper->level(), 3);
  EXPECT_EQ(hud->levelUpPopUps, 1);
  EXPECT_EQ(hud->lastUnlockedSpecies, "Fox") << "the popup is told whose pen was bought";
  EXPECT_EQ(Heard("Sparkle"), 1) << "the unlock";
  EXPECT_EQ(Heard("Fanfare"), 1) << "the level-up";
  EXPECT_EQ(data->GetLevel(), gameLevel + 1);
  EXPECT_EQ(AnalyticsEvents("level_end").size(), 1u);
  EXPECT_FALSE(AnalyticsEvents("level_start").empty());
  EXPECT_EQ(AnalyticsEvents("keeperLevel").size(), 1u);
  EXPECT_EQ(AnalyticsEvents("zonePurchased").size(), 1u);
  ASSERT_TRUE(next.zone->gameObject().activeSelf()) << "the follow-up zone appears";
  EXPECT_EQ(next.zone->cost, 27000) << "a zone first started after the level-up";
  EXPECT_EQ(next.label->text, "27000");
  EXPECT_EQ(pen.unlocked->transform().parent(), nullptr) << "the pen stands on its own";
  EXPECT_TRUE(pen.unlocked->GetComponent<menagerie::Enclosure>()->isActiveAndEnabled());

  // A plain area raises nothing.
  data->SetCurrency(27000);
  WalkOnto(*next.zone);
  Press();
  Seconds(3.0f);
  EXPECT_TRUE(next.unlocked->activeInHierarchy());
  EXPECT_EQ(keeper->level(), 3);
  EXPECT_EQ(hud->levelUpPopUps, 1);
  EXPECT_EQ(Heard("Sparkle"), 2);
  EXPECT_EQ(Heard("Fanfare"), 1);
}

// No press here: contact alone shows the button and scales the marking. The first half second lets
// the zone's own pop-in finish, so that it is not mistaken for the swelling.
TEST_F(PaymentZoneTest, StandingOnTheZoneOffersTheButtonAndSwellsTheMarking) {
  BuiltZone built = MakeZone({.id = "swell", .fixedCost = 500});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(built.zone->transform().localScale().x, 1.0f) << "the zone pops in and settles";
  WalkOnto(*built.zone);
  Seconds(0.3f);
  EXPECT_TRUE(hud->paymentButtonShown);
  EXPECT_TRUE(built.zone->onTrigger());
  EXPECT_FLOAT_EQ(built.zone->visual->transform().localScale().x, PaymentZone::kPopScale);
  WalkOff();
  Seconds(0.3f);
  EXPECT_FALSE(hud->paymentButtonShown);
  EXPECT_FALSE(built.zone->onTrigger());
  EXPECT_FLOAT_EQ(built.zone->visual->transform().localScale().x, 1.0f);
}

TEST_F(PaymentZoneTest, TheUnlockIsStoredAndRestoredAlongTheChainAtTheNextLoad) {
  // At level 1 the pen costs 1000 and raises the level to 2, so the second zone then costs 8000;
  // 100000 covers both.
  keeper->SetLevel(1);
  data->SetCurrency(100000);
  {
    BuiltZone second = MakeZone({.id = "second", .at = {0.0f, 0.0f, -35.0f}}, false);
    BuiltZone first = MakeZone({.id = "first", .guardsPen = true, .followUp = &second.zone->gameObject()});
    WalkOnto(*first.zone);
    Press();
    Seconds(2.0f);
    WalkOnto(*second.zone);
    Press();
    Seconds(3.0f);
    ASSERT_TRUE(data->GetPaymentZoneHasSpawn("first"));
    ASSERT_TRUE(data->GetPaymentZoneHasSpawn("second"));
    WalkOff();
    // Clears away what was unlocked, so the checks after the rebuild can be met only by the new
    // objects.
    for (auto* object : {first.unlocked, second.unlocked}) engine::Destroy(*object);
    Step();
  }
  // Taken after both purchases and before the rebuild, to show that restoring repeats none of
  // their side effects.
  const int cash = game->Currency();
  const int level = keeper->level();
  const int unlocksHeard = Heard("Sparkle");
  // The map is built again from its template: the same zones, nothing paid.
  BuiltZone second = MakeZone({.id = "second", .at = {0.0f, 0.0f, -35.0f}}, false);
  // A reference that turns empty once the zone is destroyed; the plain pointer in BuiltZone could
  // not be tested after that.
  engine::Ref<PaymentZone> secondZone = *second.zone;
  BuiltZone first = MakeZone({.id = "first", .guardsPen = true, .followUp = &second.zone->gameObject()});
  engine::Ref<PaymentZone> firstZone = *first.zone;
  Step(2);
  EXPECT_TRUE(first.unlocked->activeInHierarchy());
  EXPECT_TRUE(second.unlocked->activeInHierarchy()) << "the follow-up zone restored in turn";
  EXPECT_FALSE(first.wall);
  EXPECT_FALSE(second.wall);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(first.unlocked->transform().localScale().y, 1.0f) << "it grew in again";
  Seconds(1.5f);
  EXPECT_FALSE(firstZone) << "the zone removed itself";
  EXPECT_FALSE(secondZone);
  EXPECT_EQ(game->Currency(), cash) << "restoring charges nothing";
  EXPECT_EQ(keeper->level(), level) << "restoring raises no level";
  EXPECT_EQ(Heard("Sparkle"), unlocksHeard) << "restoring is silent";
}
