/*
 * Checks the hub where the player picks a map: which plot is selected, when it is locked, where
 * the figure stands and which scene a trip leads to. The HubPlots rules are tested first as plain
 * functions. HubTest then builds a small hub in code, with level, stored plot and sample set
 * before it is activated, and drives it with SwitchLeft(), SwitchRight() and Go(). Results are
 * read from the hub's objects, the saved plot and the "mapTravel" events. HubDoorTest loads real
 * scene fixtures to check the way into the hub through a door.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/SceneAdditiveManager.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameFixture.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "world/DoorTransi.hpp"
#include "world/HubPlots.hpp"
#include "world/MapTransi.hpp"
#include "world/PlayerTransi.hpp"
#include "world/WorldComponents.hpp"

using menagerie::HubPlots;
using menagerie::MapTransi;

namespace {

// The fixed time step, 20 frames to a second.
constexpr float kFrame = 0.05f;

/// A hub of three plots 4 units apart along x, each named by its title, with the figure, title
/// label and lock; the save store holds the keeper's level and the stored plot.
class HubTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    menagerie::RegisterWorldComponents();
    publisher = &CreatePublisher();
    data = &engine::GameObject::Create("DataManager").AddComponent<menagerie::DataManager>();
    game = &engine::GameObject::Create("Game").AddComponent<menagerie::Game>();
  }

  // Builds and opens a hub, returning it after one frame. `lockAuthoredShown` is the state the
  // lock has before the hub opens, which the hub must override.
  MapTransi& OpenHub(int keeperLevel, int storedPlot, const char* sample = "Control", bool lockAuthoredShown = true) {
    publisher->abTestingManager().SetSample(sample);
    data->SetPlayerLevel(keeperLevel);
    data->SetSaveTransiMap(storedPlot);
    auto& root = engine::GameObject::Create("Hub");
    // The root stays inactive while the hub is wired up, so the component starts with its figure,
    // title, lock and plots in place. Activating it earlier would start it on null references.
    root.SetActive(false);
    MapTransi& hub = root.AddComponent<MapTransi>();
    auto& figure = engine::GameObject::Create("Figure");
    hub.playerTransi = figure.AddComponent<menagerie::PlayerTransi>();
    hub.tTitle = engine::GameObject::Create("Title").AddComponent<engine::Text>();
    hub.gLock = engine::GameObject::Create("Lock");
    hub.gLock->SetActive(lockAuthoredShown);
    auto& plots = engine::GameObject::Create("Plots");
    const char* titles[] = {"Meadow", "Snowfields", "Savanna"};
    for (int i = 0; i < 3; ++i) {
      auto& plot = engine::GameObject::Create(titles[i]);
      plot.transform().SetParent(&plots.transform(), false);
      plot.transform().SetPosition({4.0f * static_cast<float>(i), 0.0f, 0.0f});
      auto& stand = engine::GameObject::Create(MapTransi::STAND_POINT);
      stand.transform().SetParent(&plot.transform(), false);
      // The figure is placed at this child point and not at the plot's origin; with no x offset,
      // the figure's x still equals the plot's, 0, 4 or 8.
      stand.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
      hub.plotTab.emplace_back(plot);
    }
    hub.mapNoAB = plots;
    root.SetActive(true);
    Frame();
    return hub;
  }
  static void Frame() { engine::Application::Step(kFrame); }
  static void Seconds(float s) {
    // Rounded because the float quotient can fall just under a whole number, and truncation would
    // then lose a frame: 0.7 s has to give 14.
    for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) Frame();
  }
  static float FigureX(const MapTransi& hub) { return hub.playerTransi->transform().position().x; }

  menagerie::KLManager* publisher = nullptr;
  menagerie::DataManager* data = nullptr;
  menagerie::Game* game = nullptr;
};

}  // namespace

TEST(HubPlotsRules, LocksScenesAndWrapAround) {
  struct Case {
    int plot, level;
    bool ab, locked;
    int scene;
  };
  // Plot 1 opens at level 6, so 5 is locked and 6 is not; plot 2 is still locked at 11. In the
  // sample the limits are halved, so level 3 opens plot 1 and level 5 leaves plot 2 locked. Sample
  // scenes lie 3 higher: plot 1 leads to scene 4.
  const Case cases[] = {{0, 0, false, false, 0}, {1, 5, false, true, 1}, {1, 6, false, false, 1},
                        {2, 11, false, true, 2}, {1, 3, true, false, 4}, {2, 5, true, true, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(HubPlots::IsLocked(c.plot, c.level, c.ab), c.locked) << c.plot << " at " << c.level;
    EXPECT_EQ(HubPlots::SceneIndex(c.plot, c.ab), c.scene) << c.plot;
  }
  EXPECT_EQ(HubPlots::Next(2, 3), 0);
  EXPECT_EQ(HubPlots::Previous(0, 3), 2);
  EXPECT_EQ(HubPlots::Next(0, 3), 1);
  // With three plots the valid indices are 0 to 2. A negative index, the count itself and anything
  // above it fall back to 0.
  for (int stored : {-1, 3, 40}) EXPECT_EQ(HubPlots::Valid(stored, 3), 0) << stored;
  EXPECT_EQ(HubPlots::Valid(2, 3), 2);
}

TEST_F(HubTest, TheHubOpensOnTheStoredPlotOrOnPlotZeroWhenItNoLongerExists) {
  // Plot 2 puts the figure at x = 8. Both 7 and -3 lie outside the three plots and select plot 0.
  // OpenHub() runs a single frame, so the opening placement cannot be using the delay of a switch.
  for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{2, 2}, {7, 0}, {-3, 0}}) {
    MapTransi& hub = OpenHub(0, stored);
    EXPECT_EQ(hub.GetIterationMap(), expected) << stored;
    EXPECT_FLOAT_EQ(FigureX(hub), 4.0f * static_cast<float>(expected)) << "placed at once";
    EXPECT_EQ(hub.tTitle->text, hub.plotTab[expected]->name());
    engine::DestroyImmediate(hub.gameObject());
  }
}

TEST_F(HubTest, TheHubOpensWithTheLockOfTheStoredPlotWhateverItsAuthoredState) {
  struct Case {
    int level, stored;
    bool locked;
  };
  for (const Case c : {Case{5, 1, true}, Case{5, 0, false}, Case{6, 1, false}, Case{11, 2, true}}) {
    // The lock is authored in the opposite of the expected state, so a hub that left it untouched
    // would fail in every case.
    MapTransi& hub = OpenHub(c.level, c.stored, "Control", !c.locked);
    EXPECT_EQ(hub.gLock->activeSelf(), c.locked) << "plot " << c.stored << " at level " << c.level;
    // The lock is a separate root object, so destroying the hub leaves it behind. Its reference is
    // taken out first because `hub` is invalid after the next line.
    engine::GameObject& lock = *hub.gLock;
    engine::DestroyImmediate(hub.gameObject());
    engine::DestroyImmediate(lock);
  }
}

TEST_F(HubTest, SwitchingWrapsShowsTitleAndLockAtOnceAndJumpsAfterADelay) {
  MapTransi& hub = OpenHub(5, 0);
  // Title and lock are checked without a frame in between, so SwitchLeft() itself has to update
  // them.
  hub.SwitchLeft();
  EXPECT_EQ(hub.iterationMap, 2) << "left of the first is the last";
  EXPECT_EQ(hub.tTitle->text, "Savanna");
  EXPECT_TRUE(hub.gLock->activeSelf()) << "plot 2 needs level 12";
  Seconds(0.7f);
  EXPECT_FLOAT_EQ(FigureX(hub), 0.0f) << "the jump waits";
  // Now 1.8 s after the switch. The figure was still at 0 after 0.7 s and must have reached plot 2
  // at 8 by now.
  Seconds(1.1f);
  EXPECT_NEAR(FigureX(hub), 8.0f, 1e-3f) << "and lands a second later";
  hub.SwitchRight();
  EXPECT_EQ(hub.iterationMap, 0) << "right of the last is the first";
  EXPECT_FALSE(hub.gLock->activeSelf());
  EXPECT_EQ(hub.tTitle->text, "Meadow");
}

TEST_F(HubTest, GoOnALockedPlotOnlyStoresItAndAnOpenOneTravels) {
  MapTransi& hub = OpenHub(5, 0);
  hub.SwitchRight();
  ASSERT_TRUE(hub.IsSelectedLocked()) << "plot 1 needs level 6";
  // Go() saves the selected plot before the lock matters: here 1 is stored, yet no travel event is
  // logged.
  hub.Go();
  Frame();
  EXPECT_EQ(data->GetSavedTransiMap(), 1) << "the next visit starts on plot 1";
  EXPECT_TRUE(AnalyticsEvents("mapTravel").empty());
  hub.SwitchLeft();
  hub.Go();
  Frame();
  EXPECT_EQ(data->GetSavedTransiMap(), 0);
  const auto travels = AnalyticsEvents("mapTravel");
  ASSERT_EQ(travels.size(), 1u);
  // The default of -1 tells a missing field from scene 0, which is a real destination.
  EXPECT_EQ(travels[0].value("scene", -1), 0);
}

// Built by hand because this hub needs two sets of plots, one for the sample and one for everybody
// else. The hub has to pick the set by the sample and hide the other.
TEST_F(HubTest, TheReducedSampleUsesItsOwnPlotsAndHalfTheLevels) {
  publisher->abTestingManager().SetSample("ReduceOfThreeEnclosurePerZone");
  data->SetPlayerLevel(3);
  auto& root = engine::GameObject::Create("Hub");
  root.SetActive(false);
  MapTransi& hub = root.AddComponent<MapTransi>();
  hub.playerTransi = engine::GameObject::Create("Figure").AddComponent<menagerie::PlayerTransi>();
  auto& ab = engine::GameObject::Create("PlotsAB");
  ab.SetActive(false);
  for (const char* title : {"Pond", "Forest"}) {
    auto& plot = engine::GameObject::Create(title);
    plot.transform().SetParent(&ab.transform(), false);
    engine::GameObject::Create(MapTransi::STAND_POINT).transform().SetParent(&plot.transform(), false);
  }
  auto& plain = engine::GameObject::Create("Plots");
  hub.mapAB = ab;
  hub.mapNoAB = plain;
  // A single wrong entry on purpose. Opening the hub must replace it with the two children of
  // `ab`, in their order, which the size and name checks confirm.
  hub.plotTab.emplace_back(plain);
  root.SetActive(true);
  Frame();
  ASSERT_EQ(hub.plotTab.size(), 2u);
  EXPECT_EQ(hub.plotTab[1]->name(), "Forest");
  EXPECT_TRUE(ab.activeSelf());
  EXPECT_FALSE(plain.activeSelf());
  hub.SwitchRight();
  EXPECT_FALSE(hub.IsSelectedLocked()) << "level 3 opens plot 1 in the sample";
  hub.Go();
  Frame();
  const auto travels = AnalyticsEvents("mapTravel");
  ASSERT_EQ(travels.size(), 1u);
  // Plot 1 of the sample is scene 1 + 3 = 4.
  EXPECT_EQ(travels[0].value("scene", -1), 4);
}

TEST_F(HubTest, APlotWithoutAStandPointIsReportedAndTheFigureStays) {
  MapTransi& hub = OpenHub(0, 0);
  // Removed after the hub has opened on plot 0, so the error can come only from the switch to plot
  // 1.
  engine::DestroyImmediate(hub.plotTab[1]->transform().Find(MapTransi::STAND_POINT)->gameObject());
  hub.SwitchRight();
  // Longer than the delayed jump needs, so the figure had its chance to move.
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(FigureX(hub), 0.0f);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("_positionPlayer"), std::string::npos) << errors.front();
  errors.clear();
}

namespace {

/// The scenes of the scene switcher's tests: build indices 0 to 3, then the hub.
class HubDoorTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    menagerie::RegisterWorldComponents();
    // The root is set before a test loads a scene by name, since names are looked up among the
    // scenes found there.
    engine::SceneManager::SetRoot(std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "game" / "Scenes");
    CreatePublisher().abTestingManager().SetSample("Control");
  }
};

}  // namespace

TEST_F(HubDoorTest, ADoorLoadsTheHubByNameAndLeavesTheStoredMap) {
  engine::PreferenceStore::Current().SetInt("MAP_ACTUAL1", 2);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Two"));
  engine::Application::Step(kFrame);
  auto& door = engine::GameObject::Create("Door");
  auto& box = door.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {2.0f, 2.0f, 2.0f};
  door.AddComponent<menagerie::DoorTransi>();
  auto& keeper = engine::GameObject::Create("Keeper");
  keeper.SetTag("Player");
  // Outside the door's box, which reaches 1 unit from the origin on each axis. A step is run here
  // first, so that the later move to the origin counts as entering the trigger.
  keeper.transform().SetPosition({10.0f, 0.0f, 0.0f});
  keeper.AddComponent<engine::Rigidbody>();
  keeper.AddComponent<engine::CapsuleCollider>();
  engine::Application::Step(kFrame);
  keeper.transform().SetPosition({0.0f, 0.0f, 0.0f});
  // Waits up to 80 frames, 4 seconds, for the hub scene and stops as soon as it is active.
  for (int i = 0; i < 80 && engine::Scene::Active().name() != "TransiZone"; ++i) engine::Application::Step(kFrame);
  EXPECT_EQ(engine::Scene::Active().name(), "TransiZone");
  // The door must leave the stored map at 2; a deleted key would read as -1.
  EXPECT_EQ(engine::PreferenceStore::Current().GetInt("MAP_ACTUAL1", -1), 2);
}
