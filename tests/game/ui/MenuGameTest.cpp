/*
 * Plays the in-game HUD from its real screen template, stepping the engine by fixed times and
 * reading labels, colours, scales and listeners back from the live objects. Most fixtures build on
 * one that makes an ad-free publisher, shows the HUD and runs a frame; the cash-flight fixture
 * instead starts a whole game with all its screens. Parameterised tables cover the counter, the
 * shortcut buttons, the bag capacity and the level-up pop-ups. Timing matters throughout: a test
 * advances just far enough to catch an animation midway, then past its end. Logged errors collect
 * in the inherited `errors` list, which several tests require to stay empty.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UiGameFixture.hpp"
#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "player/Player.hpp"
#include "publisher/ABTestingManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/CashFlyer.hpp"
#include "ui/MenuGame.hpp"
#include "ui/UILevelUpPopUp.hpp"

using namespace menagerie;
using engine::Application;
using ui_game_test::Show;

namespace {

class Hud : public ui_game_test::UiGameTest {
protected:
  // The publisher is in place before the HUD is instantiated, and one 1/60 s frame has passed when
  // a test body begins. The scene owns the copy; `hud` merely points at it.
  void SetUp() override {
    UiGameTest::SetUp();
    PublisherWithoutAds();
    hud = &Show<MenuGame>("UI/MenuGame");
    Frame();
  }
  // A reference to the live label text, so a reading changes with the next step. Tests that need
  // an earlier value convert it to an int first.
  const std::string& cash() const { return hud->tCurrency->text; }
  MenuGame* hud = nullptr;
};

// True when the entire text parses as an int. A leading minus passes, but "1,250" stops at the
// comma, and empty text or a number too large for int reports an error, so all three give false.
bool IsPlainWholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// `name` becomes the suffix of the generated test name, so it has to be unique and made of letters
// and digits.
struct CounterCase {
  const char* name;
  const char* shown;
  int newValue;
  /// The first number the label shows once the count has begun.
  int countsFrom;
  // True for labels that are not entirely a whole number. For those the count has no starting
  // point, so it begins at the new value and exactly one error is expected.
  bool logsAnError;
};

class CashCounter : public Hud, public ::testing::WithParamInterface<CounterCase> {};

}  // namespace

TEST_P(CashCounter, CountsFromTheNumberOnScreenToTheNewAmountInATenthOfASecond) {
  const CounterCase& c = GetParam();
  hud->tCurrency->SetText(c.shown);
  // Drops whatever start-up logged, because the final check counts errors exactly.
  errors.clear();

  hud->UpdateCurrency(c.newValue);
  Application::Step(0.001f);
  // One millisecond is a hundredth of the count. `stoi` throws on text without a leading number,
  // so "Cash" and the empty label must already have been overwritten by now.
  const int first = std::stoi(cash());
  // Allows 2% of the distance plus 1 for rounding. From 40 to 1250 the distance is 1210, so the
  // first number may be about 25 away from 40; a steady count would have moved about 12.
  EXPECT_NEAR(first, c.countsFrom, std::abs(c.newValue - c.countsFrom) * 0.02 + 1);
  // Seven frames of 0.016 s after the first millisecond make 0.113 s, just past the 0.1 s the
  // count may take.
  for (int frame = 0; frame < 7; ++frame) {
    Application::Step(0.016f);
    EXPECT_TRUE(IsPlainWholeNumber(cash())) << "\"" << cash() << "\": whole numbers only, no separators";
  }
  EXPECT_EQ(cash(), std::to_string(c.newValue)) << "arrived after 0.1 s";
  EXPECT_EQ(errors.size(), c.logsAnError ? 1u : 0u);
}

// The last four labels fail as a whole even where they start with digits: "40$" must not count
// from 40, nor "1,250" from 1. Both start at their target instead.
INSTANTIATE_TEST_SUITE_P(
    Labels, CashCounter,
    ::testing::Values(CounterCase{"UpFromForty", "40", 1250, 40, false},
                      CounterCase{"DownWhenSpending", "1250", 300, 1250, false},
                      CounterCase{"NegativeShown", "-30", 10, -30, false},
                      CounterCase{"SameNumber", "75", 75, 75, false},
                      CounterCase{"WordsStartAtTheNewValue", "Cash", 500, 500, true},
                      CounterCase{"GroupedDigitsAreNotANumber", "1,250", 2000, 2000, true},
                      CounterCase{"EmptyLabel", "", 90, 90, true},
                      CounterCase{"TrailingText", "40$", 90, 90, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An authored label that did not parse would make the first count of a session jump straight to
// its target and log an error.
TEST_F(Hud, CashCounterStartsFromTheAuthoredNumber) {
  EXPECT_TRUE(IsPlainWholeNumber(cash())) << "authored as \"" << cash() << "\"";
}

TEST_F(Hud, ASecondCountStartsFromWhatIsShownAndTheFirstIsLeftRunning) {
  hud->tCurrency->SetText("0");
  hud->UpdateCurrency(1000);
  // Half of the 0.1 s count, so the label should be strictly between 0 and 1000.
  Application::Step(0.05f);
  const int midway = std::stoi(cash());
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 1000);

  hud->UpdateCurrency(2000);
  Application::Step(0.001f);
  // With about 500 shown, 1500 remain, and a millisecond covers roughly 15 of them. A margin of 30
  // accepts that, yet rejects a count that restarted at 1000.
  EXPECT_NEAR(std::stoi(cash()), midway, 30) << "from the number on screen, not from 1000";
  // The older count would end 0.1 s after its start and the newer one about 0.15 s after that same
  // moment, so the newer one has the last word and 2000 stays.
  Application::Advance(0.2f);
  EXPECT_EQ(cash(), "2000");
  EXPECT_TRUE(errors.empty());
}

namespace {

/// One shortcut group: its registration call and its button.
struct ShortcutCase {
  const char* name;
  // Takes the object that owns the action besides the action itself; once that owner is destroyed
  // the button must do nothing.
  std::function<void(MenuGame&, const engine::Object&, std::function<void()>)> registerAction;
  // Button and group are looked up through functions because the case table is built before any
  // HUD exists.
  std::function<engine::Button&(MenuGame&)> button;
  std::function<engine::GameObject&(MenuGame&)> group;
};

// Runs every shortcut test once for each of the three groups, reaching the HUD solely through the
// functions of the current case.
class Shortcut : public Hud, public ::testing::WithParamInterface<ShortcutCase> {
protected:
  /// Registers `action` for a zone of its own, which the case may destroy.
  void Register(std::function<void()> action) { Register(zone(), std::move(action)); }
  void Register(const engine::Object& owner, std::function<void()> action) {
    GetParam().registerAction(*hud, owner, std::move(action));
  }
  // Created on first use and then reused, so repeated one-argument registrations in a test share
  // one owner.
  engine::GameObject& zone() {
    if (!zone_) zone_ = &engine::GameObject::Create("Zone");
    return *zone_;
  }
  engine::Button& button() { return GetParam().button(*hud); }
  engine::GameObject& group() { return GetParam().group(*hud); }
  /// Shows the group as the zones do, and taps its button.
  void Press() {
    // The groups are authored inactive, so the button has to be switched on before it can be hit.
    // `Tap` lays the UI out afterwards and therefore aims at its current rectangle.
    group().SetActive(true);
    Tap(button());
  }

private:
  engine::Ref<engine::GameObject> zone_;
};

}  // namespace

// Both actions have the same living owner, so A is silent because B replaced it, not because its
// zone went away. Comparing the whole list also catches B running twice.
TEST_P(Shortcut, RunsOnlyTheActionOfTheZoneEnteredLast) {
  std::vector<char> ran;
  Register([&ran] { ran.push_back('A'); });
  Register([&ran] { ran.push_back('B'); });
  Press();
  EXPECT_EQ(ran, std::vector<char>{'B'});
}

TEST_P(Shortcut, DoesNothingBeforeAnyZoneRegisteredOrWithAnEmptyAction) {
  Press();
  std::vector<char> ran;
  Register([&ran] { ran.push_back('A'); });
  // An empty action must still replace A. Calling an empty `std::function` throws, so the press
  // also shows that it is never invoked.
  Register({});
  Press();
  EXPECT_TRUE(ran.empty());
}

// Registering clears the button's entire runtime listener list, not just the previous action.
// Anything else attached to a shortcut button has to be added after the registration, and again
// after each new one.
TEST_P(Shortcut, ARegistrationRemovesListenersAddedElsewhereToo) {
  int stray = 0;
  button().onClick.runtime.AddListener([&stray] { ++stray; });
  int ran = 0;
  Register([&ran] { ++ran; });
  Press();
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(ran, 1);
}

TEST_P(Shortcut, DoesNothingOnceTheZoneThatSetItIsGone) {
  // Going home rebuilds the park under a keeper who stood in a zone: its action must not run.
  int ran = 0;
  Register([&ran] { ++ran; });
  // Destroyed at once rather than at a later frame, so the owner is already gone when the press
  // arrives.
  engine::DestroyImmediate(zone());
  Press();
  EXPECT_EQ(ran, 0);
  // A dead owner must not disable the button for good: a new registration with a living owner
  // works again, taking `ran` from 0 to 1.
  Register(engine::GameObject::Create("NextZone"), [&ran] { ++ran; });
  Press();
  EXPECT_EQ(ran, 1);
}

// Visibility is the caller's business: registering changes what the button does and leaves the
// group's active flag alone.
TEST_P(Shortcut, GroupsAreLeftAsTheZonesSetThem) {
  EXPECT_FALSE(group().activeSelf()) << "authored hidden";
  Register([] {});
  EXPECT_FALSE(group().activeSelf()) << "registering alone shows nothing (empty bag)";
}

// The accessors spell out their reference return types because a lambda would otherwise deduce a
// plain `Button` or `GameObject` and try to return a copy instead of the HUD's own object.
INSTANTIATE_TEST_SUITE_P(
    Groups, Shortcut,
    ::testing::Values(
        ShortcutCase{"Enclosure", [](MenuGame& m, const engine::Object& owner, auto action) { m.OnClickEnclosureButton(owner, std::move(action)); },
                     [](MenuGame& m) -> engine::Button& { return *m.bButtonEnclosure; },
                     [](MenuGame& m) -> engine::GameObject& { return *m.gButtonEnclosure; }},
        ShortcutCase{"Seller", [](MenuGame& m, const engine::Object& owner, auto action) { m.OnClickSellerButton(owner, std::move(action)); },
                     [](MenuGame& m) -> engine::Button& { return *m.bButtonSeller; },
                     [](MenuGame& m) -> engine::GameObject& { return *m.gButtonSeller; }},
        ShortcutCase{"PaymentZone", [](MenuGame& m, const engine::Object& owner, auto action) { m.OnClickPaymentZoneButton(owner, std::move(action)); },
                     [](MenuGame& m) -> engine::Button& { return *m.bButtonPaymentZone; },
                     [](MenuGame& m) -> engine::GameObject& { return *m.gButtonPaymentZone; }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// `shown` caps the count at the capacity and appends the surplus: 14 in a bag of 3 reads "3/3
// +11". `full` holds from the capacity upwards, so an overfull bag counts as full too.
struct CapacityCase {
  const char* name;
  int inBag;
  int capacity;
  const char* shown;
  bool full;
};

class CapacityText : public Hud, public ::testing::WithParamInterface<CapacityCase> {};

}  // namespace

TEST_P(CapacityText, ShowsCountSlashCapacity) {
  hud->EnableStatusCapacity(GetParam().inBag, GetParam().capacity);
  EXPECT_TRUE(hud->statusCapacity->activeSelf());
  EXPECT_EQ(hud->tCapacity->text, GetParam().shown);
  // Compares two booleans, so a bag that is not full fails the test if it wears the full colour,
  // just as a full one does without it.
  EXPECT_EQ(hud->tCapacity->color == hud->capacityFullColor, GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(Bags, CapacityText,
                         ::testing::Values(CapacityCase{"PartlyFull", 2, 3, "2/3", false},
                                           CapacityCase{"Full", 3, 3, "3/3", true},
                                           CapacityCase{"EmptyJeep", 0, 15, "0/15", false},
                                           CapacityCase{"Large", 12, 100, "12/100", false},
                                           CapacityCase{"JeepLoadOverAKeepersBag", 14, 3, "3/3 +11", true},
                                           CapacityCase{"OneOver", 6, 5, "5/5 +1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, ALongCountShrinksToStayInsideThePanelAndAShortOneGetsTheAuthoredSizeBack) {
  const engine::Text& label = *hud->tCapacity;
  const float authored = label.fontSize;
  hud->EnableStatusCapacity(46, 11);  // written while the panel was hidden: fitted when drawn
  Frame();
  // `z` of the rectangle is its width. It is read after a frame so that the newly shown panel has
  // been laid out.
  const float room = label.GetComponent<engine::RectTransform>()->rect().z;
  ASSERT_GT(room, 0.0f);
  ASSERT_EQ(label.text, "11/11 +35");
  EXPECT_LT(label.FittedFontSize(room), authored);
  EXPECT_LE(label.font().Measure(label.text, label.FittedFontSize(room)).x, room) << "inside the panel";
  hud->UpdateCapacityBag(12, 11);
  EXPECT_EQ(label.text, "11/11 +1");
  EXPECT_LE(label.font().Measure(label.text, label.FittedFontSize(room)).x, room);
  hud->UpdateCapacityBag(2, 11);
  // Fitting works from the current text and never wears the authored size down: after "11/11 +35"
  // shrank, "2/11" must come back at full size.
  EXPECT_FLOAT_EQ(label.FittedFontSize(room), authored);
}

TEST_F(Hud, CapacityPanelFollowsTheBagUntilItEmpties) {
  EXPECT_FALSE(hud->statusCapacity->activeSelf()) << "authored hidden until a catch zone is active";
  // Remembered before the bag is filled, since 3 of 3 switches the label to the full colour.
  const glm::vec4 authored = hud->tCapacity->color;
  hud->EnableStatusCapacity(3, 3);
  for (int left : {2, 1, 0}) hud->UpdateCapacityBag(left, 3);
  EXPECT_EQ(hud->tCapacity->text, "0/3");
  EXPECT_EQ(hud->tCapacity->color, authored) << "no longer full: back to the authored colour";
  // Halfway through the punch the panel is well above its normal scale. The following full
  // duration brings the total to one and a half, by which time it must be back at 1.
  Application::Advance(hud->capacityPunchSeconds * 0.5f);
  EXPECT_GT(hud->statusCapacity->transform().localScale().x, 1.05f) << "the panel swells at a change";
  Application::Advance(hud->capacityPunchSeconds);
  EXPECT_FLOAT_EQ(hud->statusCapacity->transform().localScale().x, 1.0f) << "and settles";
  // Repeats 0 of 3. The punch is tied to a changed count, so callers may report the same number
  // repeatedly without making the panel pulse.
  hud->UpdateCapacityBag(0, 3);
  Application::Advance(hud->capacityPunchSeconds * 0.5f);
  EXPECT_FLOAT_EQ(hud->statusCapacity->transform().localScale().x, 1.0f) << "the same count again is no change";
  hud->DisableStatusCapacity();
  EXPECT_FALSE(hud->statusCapacity->activeSelf());
  hud->Hide();
  hud->Display();
  EXPECT_FALSE(hud->statusCapacity->activeSelf()) << "keeps its setting across hiding the HUD";
}

namespace {

class LevelUpPopUps : public Hud {
protected:
  // Searches afresh on each call, so it reflects pop-ups opened or closed since. Hidden ones are
  // left out; finding those takes the `true` argument used further down.
  std::vector<UILevelUpPopUp*> popups() const { return hud->GetComponentsInChildren<UILevelUpPopUp>(); }
};

}  // namespace

TEST_F(LevelUpPopUps, ShowTheNewLevelAndTheAnimalItUnlocks) {
  SetKeeperLevel(3);
  hud->InstantiateLevelUpPopUp();
  ASSERT_EQ(popups().size(), 1u);
  UILevelUpPopUp& popup = *popups()[0];
  EXPECT_EQ(&popup.transform().parent()->gameObject(), &hud->gameObject()) << "a child of the HUD";
  EXPECT_EQ(popup.tPlayerLevel->text, "3");
  // Expectations come from the pop-up's own table, so editing its names or pictures does not break
  // the test.
  const InfoUIAnimal& expected = popup.DictionaryInfoUIAnimal.at(3);
  EXPECT_EQ(popup.tAnimalName->text, expected.nameAnimal);
  EXPECT_EQ(popup.iAnimal->icon, expected.sAnimal);
}

namespace {

/// A player's A/B sample and whether the popup should read the reduced parks' own table.
struct SampleCase {
  const char* name;
  const char* sample;
  bool reducedParks;
};

class LevelUpPopUpsBySample : public LevelUpPopUps, public ::testing::WithParamInterface<SampleCase> {};

}  // namespace

// The reduced parks sell other animals at the same levels: at level 4 a Control player has just
// bought the red pandas' pen, a player of the reduced sample the giraffes'.
TEST_P(LevelUpPopUpsBySample, NameTheAnimalOfThePlayersOwnParks) {
  // Uses the publisher made during set-up. Sample and game controller both exist before the pop-up
  // is created.
  KLManager::Instance()->abTestingManager().SetSample(GetParam().sample);
  engine::GameObject::Create("Game").AddComponent<Game>();
  SetKeeperLevel(4);
  hud->InstantiateLevelUpPopUp();
  ASSERT_EQ(popups().size(), 1u);
  const UILevelUpPopUp& popup = *popups()[0];
  // If both tables named the same animal at level 4, the test would pass whichever one was read.
  ASSERT_NE(popup.DictionaryInfoUIAnimalAB.at(4).sAnimal, popup.DictionaryInfoUIAnimal.at(4).sAnimal);
  const InfoUIAnimal& expected = (GetParam().reducedParks ? popup.DictionaryInfoUIAnimalAB : popup.DictionaryInfoUIAnimal).at(4);
  EXPECT_EQ(popup.tAnimalName->text, expected.nameAnimal);
  EXPECT_EQ(popup.iAnimal->icon, expected.sAnimal);
}

INSTANTIATE_TEST_SUITE_P(Samples, LevelUpPopUpsBySample,
                         ::testing::Values(SampleCase{"Control", "Control", false},
                                           SampleCase{"Reduced", "ReduceOfThreeEnclosurePerZone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Control player who left the meadow at level 6 buys the savanna's giraffes at level 7, where
// the table lists the meadow's peacocks; a species no table names leaves the level's entry.
TEST_F(LevelUpPopUps, NameTheSpeciesOfThePenBoughtOverTheLevelsEntry) {
  struct Case {
    const char* species;
    const char* shownName;
    const char* shownIcon;
  };
  // The fox shows that the displayed name and the icon key can differ. "Collection" and the empty
  // string match no species, so level 7's own entry, the peacock, stays.
  for (const Case& c : {Case{"Giraffe", "Giraffe", "Giraffe"}, Case{"ArcticFox", "Arctic Fox", "ArcticFox"},
                        Case{"Collection", "Peacock", "Peacock"}, Case{"", "Peacock", "Peacock"}}) {
    SCOPED_TRACE(c.species);
    SetKeeperLevel(7);
    hud->InstantiateLevelUpPopUp(c.species);
    ASSERT_EQ(popups().size(), 1u);
    UILevelUpPopUp& popup = *popups()[0];
    ASSERT_EQ(popup.DictionaryInfoUIAnimal.at(7).sAnimal, "Peacock");
    EXPECT_EQ(popup.tAnimalName->text, c.shownName);
    EXPECT_EQ(popup.iAnimal->icon, c.shownIcon);
    EXPECT_EQ(popup.tPlayerLevel->text, "7");
    // Closes this pop-up so that the next pass again finds exactly one.
    Tap(*popup.btnContinue);
  }
}

TEST_F(LevelUpPopUps, ALevelWithoutAnEntryKeepsTheAuthoredNameAndPicture) {
  // Refers to the loaded template itself, not a copy, and so supplies the authored name and
  // picture to compare with.
  const auto& original = *engine::Resources::Load("UI/LevelUpPopUp")->GetComponent<UILevelUpPopUp>();
  SetKeeperLevel(9999);
  ASSERT_FALSE(original.DictionaryInfoUIAnimal.contains(keeperLevel));
  hud->InstantiateLevelUpPopUp();
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->tPlayerLevel->text, "9999");
  EXPECT_EQ(popups()[0]->tAnimalName->text, original.tAnimalName->text);
  EXPECT_EQ(popups()[0]->iAnimal->icon, original.iAnimal->icon);
  // A level missing from the table is an ordinary case: the pop-up still shows the number and logs
  // nothing.
  EXPECT_TRUE(errors.empty());
}

TEST_F(LevelUpPopUps, StackAndEachContinueButtonClosesOnlyItsOwn) {
  SetKeeperLevel(1);
  hud->InstantiateLevelUpPopUp();
  SetKeeperLevel(2);
  hud->InstantiateLevelUpPopUp();
  ASSERT_EQ(popups().size(), 2u);
  UILevelUpPopUp* older = popups()[0];
  UILevelUpPopUp* newer = popups()[1];
  EXPECT_EQ(older->tPlayerLevel->text, "1");
  EXPECT_EQ(newer->tPlayerLevel->text, "2");

  // A tap is just a screen position, so the pop-up that reacts depends on which lies on top.
  // `newer` is gone afterwards and must not be used again, while `older` stays valid.
  Tap(*newer->btnContinue);
  ASSERT_EQ(popups().size(), 1u) << "the one on top took the tap";
  EXPECT_EQ(popups()[0], older);
  Tap(*older->btnContinue);
  EXPECT_TRUE(popups().empty());
}

TEST_F(LevelUpPopUps, AreHiddenAndShownWithTheHud) {
  SetKeeperLevel(4);
  hud->InstantiateLevelUpPopUp();
  hud->Hide();
  // Passing `true` includes inactive objects, without which the hidden pop-up would not be found.
  const auto all = hud->GetComponentsInChildren<UILevelUpPopUp>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all[0]->gameObject().activeInHierarchy());
  hud->Display();
  EXPECT_TRUE(all[0]->gameObject().activeInHierarchy());
}

namespace {

// The level badge follows the keeper: what it held before the HUD started, then every change.
TEST_F(Hud, LevelLabelFollowsTheKeeper) {
  engine::GameObject::Create("DataManager").AddComponent<DataManager>();
  // This local hides the fixture's `keeper`, which stays null here; `SetKeeperLevel` would
  // therefore create a second keeper.
  auto& keeper = engine::GameObject::Create("Keeper").AddComponent<Player>();
  keeper.SetLevel(2);
  // A second HUD is shown because the fixture's own one started before this keeper existed. Level
  // 2 must be picked up at its start, and level 3 must arrive at once, with no frame in between.
  auto& freshHud = Show<MenuGame>("UI/MenuGame");
  Frame();
  EXPECT_EQ(freshHud.tLevel->text, "2");
  keeper.SetLevel(3);
  EXPECT_EQ(freshHud.tLevel->text, "3");
}

}  // namespace

namespace {

/// The HUD in play over a save holding 40, with cash earned the way the park books it: the icon
/// sets off, then the cash moves.
class CashFlight : public ui_game_test::UiGameTest {
protected:
  void SetUp() override {
    UiGameTest::SetUp();
    PublisherWithoutAds();
    SetKeeperLevel(0);
    s = GameWithScreens();
    Frame();
    s.game->SetState(Game::States::Playing);
    s.game->SetCurrency(40);
    // Lets the 0.1 s count up to 40 finish, so that each test starts from a settled label.
    Application::Advance(0.2f);
  }
  // The order matters: the amount must already be in flight when the balance changes, so the
  // counter can hold it back. With 40 and 100 earned, the balance is 140, less 100 in flight, and
  // 40 stays on screen.
  void Earn(int amount) {
    s.hud->FlyCashToCounter({0.0f, 0.0f, 0.0f}, amount);
    s.game->SetCurrency(s.game->Currency() + amount);
  }
  std::vector<CashFlyer*> flying() const { return s.hud->GetComponentsInChildren<CashFlyer>(); }
  const std::string& shown() const { return s.hud->tCurrency->text; }
  // Read from the HUD's flyer, so the tests keep their proportions if the flight time is tuned.
  float flight() const { return s.hud->cashFlyer->flightSeconds; }

  ui_game_test::Screens s;
};

}  // namespace

TEST_F(CashFlight, TheCounterCountsCashInWhenItsIconLandsAndOnlyThen) {
  ASSERT_EQ(shown(), "40");
  Earn(100);
  ASSERT_EQ(flying().size(), 1u);
  Application::Advance(flight() * 0.5f);
  EXPECT_EQ(shown(), "40") << "still on its way";
  // The rest of the flight, plus 0.15 s for the 0.1 s count that starts on landing.
  Application::Advance(flight() * 0.5f + 0.15f);
  EXPECT_EQ(shown(), "140");
  EXPECT_TRUE(flying().empty()) << "the icon is gone once landed";
  EXPECT_EQ(s.hud->cashInFlight(), 0);
  // Waits on to show that nothing is counted in a second time.
  Application::Advance(1.0f);
  EXPECT_EQ(shown(), "140");
}

TEST_F(CashFlight, EachIconCountsInOnlyItsOwnAmountEvenWhenCutShort) {
  Earn(100);
  Application::Advance(flight() * 0.25f);
  Earn(50);
  ASSERT_EQ(flying().size(), 2u);
  // Destroyed mid-flight, the first icon both switches off and goes: it must land once.
  engine::Destroy(flying()[0]->gameObject());
  // The balance is already 190; with 50 still flying the label must stop at 140. Landing the first
  // icon twice would release the second one's money too early.
  Application::Advance(0.15f);
  EXPECT_EQ(shown(), "140") << "the first lands at once, the second's 50 still flies";
  EXPECT_EQ(s.hud->cashInFlight(), 50);
  Application::Advance(flight() + 0.15f);
  EXPECT_EQ(shown(), "190");
}

TEST_F(CashFlight, HidingTheHudLandsWhatFliesAndAHiddenHudCountsAtOnce) {
  Earn(100);
  Application::Advance(flight() * 0.25f);
  // Leaving play hides the HUD, which ends the flight early and counts the 100 in.
  s.game->SetState(Game::States::Home);
  Application::Advance(0.15f);
  EXPECT_EQ(shown(), "140");
  EXPECT_EQ(s.hud->cashInFlight(), 0);
  Earn(30);
  EXPECT_EQ(s.hud->cashInFlight(), 0) << "nothing flies over a hidden HUD";
  Application::Advance(0.15f);
  EXPECT_EQ(shown(), "170");
}

TEST_F(Hud, APressClicksOnceHoweverLongItIsHeld) {
  engine::UiSystem::Layout();
  const glm::vec4 r = hud->bBack->GetComponent<engine::RectTransform>()->screenRect();
  const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  engine::AudioSystem& audio = engine::AudioSystem::Instance();
  for (int press = 1; press <= 2; ++press) {
    engine::Input::InjectPointer(centre, true);
    // Holds the pointer down for five frames, unlike `Tap`, which lifts after one. The click total
    // is cumulative, so it must equal the number of presses so far.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(audio.OneShotCount("Click"), press);
    engine::Input::InjectPointer(centre, false);
    Frame();
  }
}

// The pop-up is a child of the HUD when the HUD is shown again. If that attached another click
// sound to its button, one tap would count 2.
TEST_F(LevelUpPopUps, APopupsButtonClicksOnceAfterTheHudWasShownAgain) {
  SetKeeperLevel(1);
  hud->InstantiateLevelUpPopUp();
  hud->Hide();
  hud->Display();
  ASSERT_EQ(popups().size(), 1u);
  Tap(*popups()[0]->btnContinue);
  EXPECT_EQ(engine::AudioSystem::Instance().OneShotCount("Click"), 1) << "heard through the popup alone";
}
