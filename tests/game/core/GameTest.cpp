/*
 * Runs the game controller through whole rounds: start-up, state changes, wins and losses, park
 * replacement and cash. CreateRun builds the scene in code, and the first Frame lets the
 * controller's Start run. Menus, guide and listeners write into one shared log, so tests can
 * compare the order of events across objects. The cash tests go through Wallet and follow one
 * change to the balance, the store, the listeners, the analytics file and the run statistics. The
 * last test loads an authored scene to check the same wiring from data.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/AMenu.hpp"
#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/Map.hpp"
#include "core/ObjectiveGuide.hpp"
#include "core/ResourcesManager.hpp"
#include "core/UpgradeLevelLoader.hpp"
#include "core/Wallet.hpp"
#include "engine/app/Application.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/CoreSceneFixture.hpp"
#include "publisher/AnalyticsManager.hpp"

#include <nlohmann/json.hpp>

using namespace menagerie;
using engine::GameObject;
using States = Game::States;

namespace {

// Shared by the test components and the listeners so that their calls line up in one sequence. It
// outlives a single test, hence the clear in SetUp.
std::vector<std::string> startLog;

class TestMenu : public AMenu {};

class TestUpgradeMenu : public AMenu, public UpgradeLevelLoader {
public:
  void LoadSavedLevels() override { startLog.push_back("upgrade levels"); }
};

// Counts the advances and remembers whether the line was disabled. Only advances go into the
// shared log, because their place in the start order matters.
class TestGuide : public KLBehaviour, public ObjectiveGuide {
public:
  int advances = 0;
  bool lineDisabled = false;
  void TryNextPoint() override {
    ++advances;
    startLog.push_back("guide next");
  }
  void DisableLine() override { lineDisabled = true; }
};

/// A run's scene built in code: save store, publisher, map loader over five templates, the
/// four menus, the upgrade menu, the guide and the controller, whose Start runs on the first
/// frame.
class GameTest : public core_test::CoreSceneTest {
protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    startLog.clear();
    // Writes Map0 to Map4, matching the count of five that CreateRun gives the loader.
    WriteMaps(5);
  }

  /// `storeSetup` runs once the store exists and before the controller is created.
  Game& CreateRun(const std::function<void(DataManager&)>& storeSetup = {}) {
    publisher = &CreatePublisher();
    data = &CreateDataManager();
    if (storeSetup) storeSetup(*data);
    loader = &CreateLoader(5, 2);
    home = &Menu("MenuHome");
    hud = &Menu("MenuGame");
    lose = &Menu("MenuLose");
    win = &Menu("MenuWin");
    upgrade = &GameObject::Create("MenuUpgrade").AddComponent<TestUpgradeMenu>();
    guide = &GameObject::Create("Guide").AddComponent<TestGuide>();
    Game& g = CreateController();
    // Added after the controller is active but before the first frame, so the events raised by its
    // Start are still caught.
    g.onStateChanged.AddListener([](States s) { startLog.push_back("state " + std::to_string(int(s))); });
    g.onCurrencyChanged.AddListener([](int value) { startLog.push_back("currency " + std::to_string(value)); });
    return g;
  }
  /// A game controller over the run's menus and guide, as each map scene brings its own.
  Game& CreateController() {
    auto& object = GameObject::Create("Game");
    // Kept inactive while the references are filled in, so that activation finds the menus and the
    // guide in place. Assigning them after activation could be too late for the controller's
    // creation steps.
    object.SetActive(false);
    Game& g = object.AddComponent<Game>();
    g.menuHome = home;
    g.menuGame = hud;
    g.menuLose = lose;
    g.menuWin = win;
    g.menuUpgrade = upgrade;
    g.objectivesManager = guide;
    object.SetActive(true);
    return g;
  }
  static AMenu& Menu(const char* name) { return GameObject::Create(name).AddComponent<TestMenu>(); }
  static void Frame() { engine::Application::Step(1.0f / 60.0f); }

  /// The parks under the controller, by name.
  static std::vector<std::string> Parks(const Game& g) {
    std::vector<std::string> names;
    for (const Map* m : g.gameObject().GetComponentsInChildren<Map>(true)) names.push_back(m->gameObject().name());
    return names;
  }
  /// Which of home, HUD, lose, win and upgrade menus are shown, as "H G L W U" letters.
  std::string Shown() const {
    std::string shown;
    // The letters are added in this fixed order, so a test can compare the result with one string;
    // an empty string means that no menu is shown.
    for (auto [menu, letter] : {std::pair<AMenu*, char>{home, 'H'}, {hud, 'G'}, {lose, 'L'}, {win, 'W'},
                                {upgrade, 'U'}})
      if (menu->gameObject().activeSelf()) shown += letter;
    return shown;
  }

  KLManager* publisher = nullptr;
  DataManager* data = nullptr;
  ResourcesManager* loader = nullptr;
  AMenu* home = nullptr;
  AMenu* hud = nullptr;
  AMenu* lose = nullptr;
  AMenu* win = nullptr;
  AMenu* upgrade = nullptr;
  TestGuide* guide = nullptr;
};

}  // namespace

TEST_F(GameTest, StartGoesHomeBuildsTheParkThenRestoresCashUpgradesAndTutorial) {
  Game& g = CreateRun([](DataManager& d) {
    d.SetCurrency(777);
    d.SetTutoStepOne(true);
  });
  // Has to come before Frame, because the first-launch check made at Start would otherwise clear
  // step one and no advance would be logged.
  Store().SetInt(KLManager::LAUNCH_COUNT_KEY, 3);  // not the first launch: the step stays
  Frame();
  EXPECT_EQ(g.state(), States::Home);
  EXPECT_EQ(Parks(g), (std::vector<std::string>{"Park0(Clone)"}));
  // The controller's map reference must point to the instance under it, not to a template or an
  // earlier park.
  EXPECT_EQ(g.map.get(), g.gameObject().GetComponentInChildren<Map>(true));
  EXPECT_EQ(Shown(), "H");
  // The order is the point here: state 1 is Home, then the saved cash is announced, then the
  // upgrade levels load, and the tutorial is replayed last. The single "guide next" comes from the
  // one finished step.
  EXPECT_EQ(startLog, (std::vector<std::string>{"state 1", "currency 777", "upgrade levels", "guide next"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

namespace {

// The step flags as stored before the start, from step one to step six, followed by what the guide
// must have received after the first frame.
struct TutorialCase {
  const char* name;
  bool steps[6];
  bool firstLaunch;
  int advances;
  bool lineDisabled;
};

// The guide advances once for each finished step counted from the first, up to the first gap:
// done, done, open, done gives 2, and the fourth step doesn't count. When the first five are done,
// the line is disabled and no advance is made. Step six changes neither result.
const TutorialCase kTutorialCases[] = {
    {"NothingDone", {false, false, false, false, false, false}, false, 0, false},
    {"FirstStepOnly", {true, false, false, false, false, false}, false, 1, false},
    {"StopsAtTheFirstStepNotDone", {true, true, false, true, false, false}, false, 2, false},
    {"LaterStepsWithoutTheFirstCountForNothing", {false, true, true, true, true, true}, false, 0, false},
    {"FourDone", {true, true, true, true, false, true}, false, 4, false},
    {"FiveDoneDisablesTheLineWithoutSix", {true, true, true, true, true, false}, false, 0, true},
    {"FirstLaunchClearsStepsLeftByAnEarlierInstall", {true, true, true, true, true, true}, true, 0, false},
};

class TutorialReplay : public GameTest, public ::testing::WithParamInterface<TutorialCase> {};

}  // namespace

TEST_P(TutorialReplay, AtStart) {
  const TutorialCase& c = GetParam();
  // The flags are stored through the setup callback, which runs before the controller exists, so
  // Start sees them as left by an earlier session.
  CreateRun([&c](DataManager& d) {
    d.SetTutoStepOne(c.steps[0]);
    d.SetTutoStepTwo(c.steps[1]);
    d.SetTutoStepThree(c.steps[2]);
    d.SetTutoStepFour(c.steps[3]);
    d.SetTutoStepFive(c.steps[4]);
    d.SetTutoStepSix(c.steps[5]);
    if (!c.firstLaunch) Store().SetInt(KLManager::LAUNCH_COUNT_KEY, 2);
  });
  // Checks the precondition before the frame runs; with a wrong launch state the counts below
  // would be about a different case.
  ASSERT_EQ(publisher->IsFirstTimeAppLaunched(), c.firstLaunch);
  Frame();
  EXPECT_EQ(guide->advances, c.advances);
  EXPECT_EQ(guide->lineDisabled, c.lineDisabled);
  // A cleared tutorial also gives zero advances, so the stored flags are read to show that they
  // were really erased, step six included.
  if (c.firstLaunch) {
    EXPECT_FALSE(data->GetTutoStepOne());
    EXPECT_FALSE(data->GetTutoStepSix());
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialReplay, ::testing::ValuesIn(kTutorialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, OnlyTheFirstControllerOfAFreshInstallClearsTheTutorial) {
  Game& first = CreateRun([](DataManager& d) { d.SetTutoStepOne(true); });
  ASSERT_TRUE(publisher->IsFirstTimeAppLaunched());
  Frame();
  EXPECT_FALSE(data->GetTutoStepOne()) << "steps left by an earlier install are cleared";
  data->SetTutoStepOne(true);

  // A trip to another map in the same run brings a new controller; the step done stays done.
  engine::DestroyImmediate(first.gameObject());
  CreateController();
  Frame();
  EXPECT_TRUE(data->GetTutoStepOne());
  // The publisher still answers true here, so that answer alone can't decide the clearing; a
  // second controller relying on it would wipe step one again.
  EXPECT_TRUE(publisher->IsFirstTimeAppLaunched()) << "the run is still the install's first";
}

TEST_F(GameTest, EachStateShowsItsMenuAndReportsToThePublisher) {
  Game& g = CreateRun();
  Frame();
  // Opened by hand so that the "G" below proves that entering Playing also closes the upgrade
  // menu.
  upgrade->Display();
  g.SetState(States::Playing);
  EXPECT_EQ(Shown(), "G");
  EXPECT_TRUE(publisher->isLevelOpen());

  g.Lose();
  EXPECT_EQ(g.state(), States::Lose);
  EXPECT_EQ(Shown(), "L");
  EXPECT_FALSE(publisher->isLevelOpen());
  EXPECT_EQ(engine::AudioSystem::Instance().OneShotCount("LoseSting"), 1);
  EXPECT_EQ(publisher->vibrationManager().heavyImpactCount(), 1);

  // Goes through Home back to Playing, because Win has an effect only while playing and the state
  // is still Lose. The level is 1 until the win raises it to 2.
  g.SetState(States::Home);
  g.SetState(States::Playing);
  engine::Application::Advance(0.1f);  // past the haptics' throttle
  g.Win();
  EXPECT_EQ(g.state(), States::Win);
  EXPECT_EQ(Shown(), "W");
  EXPECT_EQ(engine::AudioSystem::Instance().OneShotCount("WinJingle"), 1);
  EXPECT_EQ(data->GetLevel(), 2);
  EXPECT_EQ(loader->mapLast(), nullptr) << "a win lets the next reset choose by the new level";
  EXPECT_EQ(publisher->vibrationManager().heavyImpactCount(), 2);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameTest, WinAndLoseOutsidePlayingChangeNothing) {
  Game& g = CreateRun();
  for (States from : {States::None, States::Home, States::Lose, States::Win}) {
    for (bool winning : {true, false}) {
      SCOPED_TRACE(std::to_string(int(from)) + (winning ? " win" : " lose"));
      g.SetState(from);
      // Read after SetState, so whatever entering the state did is not blamed on the Win or Lose
      // call that follows.
      const int level = data->GetLevel();
      const int pulses = publisher->vibrationManager().heavyImpactCount();
      winning ? g.Win() : g.Lose();
      EXPECT_EQ(g.state(), from);
      EXPECT_EQ(data->GetLevel(), level);
      EXPECT_EQ(publisher->vibrationManager().heavyImpactCount(), pulses);
    }
  }
}

TEST_F(GameTest, WritingTheCurrentStateAgainIsIgnored) {
  Game& g = CreateRun();
  Frame();
  startLog.clear();
  // Hidden by hand to make a repeated effect visible: if Home ran its effects again, the menu
  // would be back.
  home->Hide();
  g.SetState(States::Home);
  EXPECT_TRUE(startLog.empty()) << "no state event";
  EXPECT_EQ(Shown(), "") << "no menu change";
  EXPECT_EQ(Parks(g).size(), 1u) << "no reset";
}

TEST_F(GameTest, StateListenersRunBeforeTheEffects) {
  Game& g = CreateRun();
  // Starts as true so that the test also fails when the listener is never called for Playing.
  bool hudShownWhenTold = true;
  g.onStateChanged.AddListener([&](States s) {
    if (s == States::Playing) hudShownWhenTold = hud->gameObject().activeSelf();
  });
  Frame();
  hud->Hide();
  g.SetState(States::Playing);
  EXPECT_FALSE(hudShownWhenTold);
  EXPECT_TRUE(hud->gameObject().activeSelf());
}

TEST_F(GameTest, ReturningHomeReplacesTheParkAndKeepsTheTemplateUntilAWin) {
  Game& g = CreateRun();
  Frame();
  for (int round = 0; round < 3; ++round) {
    g.SetState(States::Playing);
    // Three rounds take the level from 1 to 4, yet each return home gives Park0 again, because the
    // loader keeps the last template until a win. The check comes before another frame, so the old
    // park must be gone as soon as the state is set.
    data->NextLevel();  // a pen purchase raises the level without a win
    g.SetState(States::Home);
    EXPECT_EQ(Parks(g), (std::vector<std::string>{"Park0(Clone)"})) << "round " << round;
  }
  // Runs a frame to show that work left for the frame's end adds or removes no park.
  Frame();
  EXPECT_EQ(Parks(g), (std::vector<std::string>{"Park0(Clone)"}));
  g.SetState(States::Playing);
  g.Win();  // level 4 -> 5
  g.SetState(States::Home);
  // The win has released the kept template, and level 5 picks the fifth of the five, Park4, just
  // as level 1 picked Park0.
  EXPECT_EQ(Parks(g), (std::vector<std::string>{"Park4(Clone)"}));
  EXPECT_EQ(g.map->gameObject().name(), "Park4(Clone)");
}

TEST_F(GameTest, UpgradeMenuStaysAsItIsInTheHub) {
  struct Case {
    const char* scene;
    bool upgradeHidden;
  };
  for (const Case& c : {Case{"Park", true}, Case{"TransiZone", false}}) {
    SCOPED_TRACE(c.scene);
    // Each case needs a fresh application and a scene with the right name before the run is built,
    // since the active scene is what decides whether the upgrade menu is hidden. CreateRun then
    // points the fixture's members at the new objects.
    engine::Application::Reset();
    engine::Scene::Create(c.scene);
    Game& g = CreateRun();
    upgrade->Display();
    g.HideAllMenus();
    EXPECT_EQ(!upgrade->gameObject().activeSelf(), c.upgradeHidden);
    EXPECT_EQ(Shown(), c.upgradeHidden ? "" : "U");
  }
}

namespace {

struct CashCase {
  const char* name;
  int stored;
  CashChange::Flow flow;
  std::int64_t amount;
  int expected;
  std::int64_t booked;  ///< amount in the resource event; 0: no event
};

constexpr auto kIn = CashChange::Flow::Source;
constexpr auto kOut = CashChange::Flow::Sink;

// A payment is all or nothing: 999 held against 1000 moves nothing. Income is cut at the top
// instead, so INT_MAX - 5 plus 10 moves 5 and books 5, not the 10 asked for. An amount of 1
// shifted by 40 doesn't fit in 32 bits and fills an empty balance to INT_MAX.
const CashCase kCashCases[] = {
    {"Earning", 40, kIn, 125, 165, 125},
    {"SpendingAll", 1000, kOut, 1000, 0, 1000},
    {"SpendingMoreThanHeldMovesNothing", 999, kOut, 1000, 999, 0},
    {"EarningStopsAtTheTopAndBooksWhatMoved", INT_MAX - 5, kIn, 10, INT_MAX, 5},
    {"AmountBeyond32Bits", 0, kIn, std::int64_t{1} << 40, INT_MAX, INT_MAX},
    {"NothingToMove", 40, kIn, 0, 40, 0},
};

class CashThroughTheWallet : public GameTest, public ::testing::WithParamInterface<CashCase> {};

}  // namespace

TEST_P(CashThroughTheWallet, WritesThroughTellsTheHudAndBooksTheChange) {
  const CashCase& c = GetParam();
  Game& g = CreateRun([&c](DataManager& d) { d.SetCurrency(c.stored); });
  // Clears the log and removes the event file, so that everything found afterwards comes from the
  // Execute call. No frame has run, so the start-up events are absent too.
  startLog.clear();
  std::filesystem::remove(AnalyticsManager::File());
  // The quote only compares the balance with the amount and knows nothing about the flow, so the
  // same check holds for the earning rows.
  EXPECT_EQ(Wallet::Quote(g, c.amount).affordable, c.stored >= c.amount);
  const std::int64_t moved =
      Wallet::Execute(g, {c.flow, c.amount, "sale", "Wolf", RunCounter::CashCollected});
  EXPECT_EQ(moved, c.booked);
  EXPECT_EQ(g.Currency(), c.expected);
  EXPECT_EQ(Store().GetInt("CURRENCY1", 0), c.expected) << "stored at once";
  std::ifstream log(AnalyticsManager::File());
  std::vector<nlohmann::json> events;
  // The file holds one JSON object per line; parsing every line lets the test count the events and
  // not just find one.
  for (std::string line; std::getline(log, line);) events.push_back(nlohmann::json::parse(line));
  if (c.booked == 0) {
    EXPECT_TRUE(startLog.empty()) << "nothing moved, nothing told";
    EXPECT_TRUE(events.empty());
    return;
  }
  EXPECT_EQ(startLog, (std::vector<std::string>{"currency " + std::to_string(c.expected)}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "resource");
  EXPECT_EQ(events[0]["flow"], c.flow == kIn ? "source" : "sink");
  EXPECT_EQ(events[0]["amount"], c.booked);
  EXPECT_EQ(events[0]["itemType"], "sale");
  EXPECT_EQ(events[0]["itemId"], "Wolf");
  // The event carries the balance after the change, while its amount is what really moved.
  EXPECT_EQ(events[0]["cash"], c.expected);
  // The counter is the one named in the change and grows by the moved amount whatever the flow, so
  // the spending row raises it as well.
  EXPECT_EQ(RunStatistics::Current().Get(RunCounter::CashCollected), c.booked);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CashThroughTheWallet, ::testing::ValuesIn(kCashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// This form of Quote takes the balance as a number and needs no game. 1000 - 130 leaves 870
// missing, and holding exactly the price is enough.
TEST(WalletQuote, SaysTheShortfall) {
  EXPECT_EQ(Wallet::Quote(130, 1000).shortfall, 870);
  EXPECT_FALSE(Wallet::Quote(130, 1000).affordable);
  EXPECT_TRUE(Wallet::Quote(1000, 1000).affordable);
  EXPECT_EQ(Wallet::Quote(1000, 1000).shortfall, 0);
  EXPECT_TRUE(Wallet::Quote(0, 0).affordable) << "free";
}

namespace {

class SceneMenu : public AMenu {};

/// A map scene as authored: save store, map loader over two templates, five menus and the
/// controller wired to them by reference.
class AuthoredRunTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The scene file refers to this menu by type, so the type has to be registered before
    // LoadScene creates the objects.
    engine::ComponentRegistry::Register<SceneMenu>();
    const auto run = std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "game" / "Run";
    // Both roots move to the fixture folder, so scenes and map templates are read from the
    // authored files and not from templates written by the test.
    engine::SceneManager::SetRoot(run / "Scenes");
    engine::Resources::SetRoot(run / "Resources");
    CreatePublisher();
  }
  // Looks the menu up by its path and expects it to exist; a name missing from the scene would
  // give a null object here.
  static bool Shown(const char* menu) { return engine::Scene::Find(std::string("Menus/") + menu)->activeSelf(); }
};

}  // namespace

TEST_F(AuthoredRunTest, OpeningTheSceneBuildsItsParkAndAWinMovesToTheNextTemplate) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Park")) << errors.front();
  engine::Application::Step(1.0f / 60.0f);
  // The scene created the controller, so the test has no reference of its own and gets it from the
  // shared GAME slot.
  Game* g = KLBehaviour::GAME.As<Game>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->state(), States::Home);
  ASSERT_TRUE(g->map);
  EXPECT_EQ(g->map->gameObject().name(), "Park0(Clone)");
  EXPECT_TRUE(Shown("Home"));
  for (const char* hidden : {"Hud", "Lose", "Win", "Upgrade"}) EXPECT_FALSE(Shown(hidden)) << hidden;

  g->SetState(States::Playing);
  EXPECT_TRUE(Shown("Hud"));
  g->Win();
  EXPECT_TRUE(Shown("Win"));
  g->SetState(States::Home);
  // The win raised the level from 1 to 2, which selects the second template, Park1. The count
  // below makes sure that Park0 was removed and not just joined by it.
  EXPECT_EQ(g->map->gameObject().name(), "Park1(Clone)");
  EXPECT_EQ(g->gameObject().GetComponentsInChildren<Map>(true).size(), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
