/*
 * Follows the player between scenes: restoring the saved map at start-up, switching behind a
 * loading screen, and the fade itself. Real scene files are loaded and time is stepped in fixed
 * frames, so a test can look at the moments between the start of a load, the change of scene and
 * the end of the fade. The saved map index in the preference store links the parts: a switch by
 * index may write it, and the first frame of a new scene reads it. The publisher decides the test
 * sample, which matters when nothing has been saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/SceneAdditiveManager.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameFixture.hpp"

using namespace menagerie;
using engine::Scene;
using engine::SceneManager;

namespace {

constexpr float kFrame = 0.05f;

/// Six scenes: build indices 0 to 3 (the maps), the hub "TransiZone" and an empty "Gallery". All
/// but the gallery have their save store, their switcher and a loading screen: a top canvas faded
/// by its group, with one full-screen image.
class SceneSwitchTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    SceneManager::SetRoot(std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "game" / "Scenes");
    publisher = &CreatePublisher();
    // A known sample is set before any scene loads, since the sample can change which scene a
    // fresh install starts in.
    publisher->abTestingManager().SetSample("Control");
  }
  static void Frame() { engine::Application::Step(kFrame); }
  static engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
  static std::string ActiveScene() { return Scene::Active().name(); }

  KLManager* publisher = nullptr;
};

// Marks a case that writes no key at all, which differs from storing a negative index such as the
// -5 row.
constexpr int kNothingSaved = -1;

struct RestoreCase {
  const char* name;
  const char* sample;
  int saved;
  const char* opened;
  const char* expected;
  /// The save names no map scene of the build: one line says it is ignored.
  bool ignored = false;
};

// A saved index is followed only if it names one of the maps, 0 to 3. Beyond the build (9), below
// zero (-5), the hub (4) and the gallery (5) all leave the open scene in place and are logged
// once. In the hub even a valid save is left alone.
const RestoreCase kRestoreCases[] = {
    {"FreshInstallStaysInSceneZero", "Control", kNothingSaved, "Zero", "Zero"},
    {"FreshInstallInTheReducedSampleGoesToSceneThree", "ReduceOfThreeEnclosurePerZone", kNothingSaved, "Zero",
     "Three"},
    {"SavedSceneTwoIsLoaded", "Control", 2, "Zero", "Two"},
    {"SavedSceneIsTheOpenOne", "Control", 1, "One", "One"},
    {"HubLoadsNothing", "Control", 2, "TransiZone", "TransiZone"},
    {"SavedSceneNotInTheBuildLeavesTheOpenOne", "Control", 9, "Zero", "Zero", true},
    {"SavedNegativeIndexLeavesTheOpenOne", "Control", -5, "Zero", "Zero", true},
    {"SavedHubIsNoMapAndLeavesTheOpenOne", "Control", 4, "Zero", "Zero", true},
    {"SavedGalleryIsNoMapAndLeavesTheOpenOne", "Control", 5, "Zero", "Zero", true},
};

class StartUpRestore : public SceneSwitchTest, public ::testing::WithParamInterface<RestoreCase> {};

}  // namespace

TEST_P(StartUpRestore, OnTheFirstFrame) {
  const RestoreCase& c = GetParam();
  publisher->abTestingManager().SetSample(c.sample);
  // The save must be in place before the scene opens, because the restore happens on its first
  // frame.
  if (c.saved != kNothingSaved) Store().SetInt("MAP_ACTUAL1", c.saved);
  ASSERT_TRUE(SceneManager::LoadScene(c.opened));
  Frame();
  EXPECT_EQ(ActiveScene(), c.expected) << "loaded at once, without a loading screen";
  EXPECT_FALSE(SceneAdditiveManager::Instance()->loadingScreen->activeSelf());
  // Half a second more would expose a restored scene that reads the save and loads again.
  engine::Application::Advance(0.5f, kFrame);
  EXPECT_EQ(ActiveScene(), c.expected) << "the restored scene stays";
  EXPECT_TRUE(errors.empty()) << errors.front();
  const auto said = std::count_if(logs.begin(), logs.end(), [](const std::string& line) {
    return line.find("is not a map scene") != std::string::npos;
  });
  EXPECT_EQ(said, c.ignored ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, StartUpRestore, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneSwitchTest, SwitchByIndexSavesAtLoadStartAndFadesOutInTheNewScene) {
  ASSERT_TRUE(SceneManager::LoadScene("Zero"));
  Frame();
  SceneAdditiveManager* leaving = SceneAdditiveManager::Instance();
  // A reference that turns empty once its object is destroyed, so the test can ask later whether
  // the screen is still there.
  engine::Ref<engine::GameObject> screen = leaving->loadingScreen;
  leaving->LoadSceneAsync(2);
  EXPECT_TRUE(screen->activeSelf());
  engine::Application::Advance(0.5f, kFrame);
  // Half of a one-second fade has passed, and nothing is saved yet because the load waits for the
  // full fade.
  EXPECT_NEAR(leaving->fadeValue(), 0.5f, 1e-3f);
  EXPECT_FALSE(Store().HasKey("MAP_ACTUAL1"));

  // Steps up to 40 frames, or 2 s, and stops on the first frame with a save, to catch the moment
  // between saving and the change of scene.
  for (int i = 0; i < 40 && !Store().HasKey("MAP_ACTUAL1"); ++i) Frame();
  EXPECT_EQ(Store().GetInt("MAP_ACTUAL1", -1), 2);
  EXPECT_EQ(ActiveScene(), "Zero") << "saved as the load starts, before the new scene is shown";
  EXPECT_FLOAT_EQ(leaving->fadeValue(), 1.0f);

  for (int i = 0; i < 10 && ActiveScene() != "Two"; ++i) Frame();
  ASSERT_EQ(ActiveScene(), "Two");
  ASSERT_TRUE(screen) << "the loading screen survives the switch";
  EXPECT_TRUE(screen->activeSelf());
  // The old switcher is still alive here and fades its screen out over the new scene, so its value
  // is read just after the change while it is near one.
  EXPECT_GT(leaving->fadeValue(), 0.9f);
  const auto* curtain = screen->transform().Find("Curtain");
  ASSERT_NE(curtain, nullptr);
  // Rectangles are worked out by the layout pass, which has to run before the curtain's size is
  // read.
  engine::UiSystem::Layout();
  const glm::vec4 rect = curtain->gameObject().GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_EQ(rect, glm::vec4(0, 0, engine::Screen::width(), engine::Screen::height()));
  EXPECT_EQ(engine::UiSystem::RaycastGraphic({600, 1300}), curtain->gameObject().GetComponent<engine::Image>())
      << "the curtain covers the screen and takes presses while the new scene fades in";

  // Longer than the one-second fade, so the old switcher has had time to finish and remove itself.
  engine::Application::Advance(1.2f, kFrame);
  EXPECT_FALSE(screen) << "the replaced switcher leaves with its loading screen once the fade is over";
  EXPECT_NE(SceneAdditiveManager::Instance(), nullptr);
  EXPECT_EQ(Scene::Persistent().rootCount(), 1u) << "only the publisher root stays across loads";
  EXPECT_EQ(ActiveScene(), "Two") << "the new scene finds itself saved and stays";
  EXPECT_FALSE(SceneAdditiveManager::Instance()->loadingScreen->activeSelf());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneSwitchTest, SwitchByNameSavesNothing) {
  ASSERT_TRUE(SceneManager::LoadScene("Zero"));
  Frame();
  SceneAdditiveManager::Instance()->LoadSceneAsync("TransiZone");
  // Long enough for the fade in, the load and the fade out together.
  engine::Application::Advance(3.5f, kFrame);
  EXPECT_EQ(ActiveScene(), "TransiZone");
  EXPECT_FALSE(Store().HasKey("MAP_ACTUAL1"));
  EXPECT_EQ(Scene::Persistent().rootCount(), 1u);
}

TEST_F(SceneSwitchTest, SwitchByIndexToASceneThatIsNoMapKeepsTheSavedMap) {
  Store().SetInt("MAP_ACTUAL1", 1);
  ASSERT_TRUE(SceneManager::LoadScene("One"));
  Frame();
  // Index 4 is the hub. The switch goes ahead, but the map saved beforehand is not overwritten.
  SceneAdditiveManager::Instance()->LoadSceneAsync(4);
  engine::Application::Advance(3.5f, kFrame);
  EXPECT_EQ(ActiveScene(), "TransiZone");
  EXPECT_EQ(Store().GetInt("MAP_ACTUAL1", -1), 1) << "the hub is never the map to reopen";
}

namespace {

struct FadeCase {
  const char* name;
  // The time advanced is in real seconds, while the fade moves in game time.
  float start, target, timeScale, after, expected;
};

// Progress is linear from start to target: from 0.4 to 1.0 over half the time gives 0.4 + 0.6 *
// 0.5 = 0.7. At half time scale, 0.5 s counts as 0.25 s, and running past the end stays on the
// target.
const FadeCase kFadeCases[] = {
    {"RisesFromPointFourToPointSevenAtHalfTime", 0.4f, 1.0f, 1.0f, 0.5f, 0.7f},
    {"FallsAQuarterInAQuarterSecond", 1.0f, 0.0f, 1.0f, 0.25f, 0.75f},
    {"EndsOnTheTarget", 0.4f, 1.0f, 1.0f, 1.5f, 1.0f},
    {"HalfTimeScaleHalvesTheProgress", 0.0f, 1.0f, 0.5f, 0.5f, 0.25f},
    {"StandsStillWhileTimeIsStopped", 0.4f, 1.0f, 0.0f, 0.5f, 0.4f},
};

class LoadingScreenFade : public SceneSwitchTest, public ::testing::WithParamInterface<FadeCase> {};

}  // namespace

TEST_P(LoadingScreenFade, OverOneSecondOfGameTime) {
  const FadeCase& c = GetParam();
  auto& screen = engine::GameObject::Create("LoadingScreen");
  auto& group = screen.AddComponent<engine::CanvasGroup>();
  group.alpha = c.start;
  auto& object = engine::GameObject::Create("Switcher");
  // Kept inactive until its screen and group are set, so that the manager does not wake up without
  // them.
  object.SetActive(false);
  auto& manager = object.AddComponent<SceneAdditiveManager>();
  manager.loadingScreen = &screen;
  manager.canvasGroup = &group;
  object.SetActive(true);
  engine::Time::SetTimeScale(c.timeScale);
  // The fade is run directly, without a scene load, so that its timing can be checked alone.
  manager.StartCoroutine(manager.FadeLoadingScreen(c.target, 1.0f));
  engine::Application::Advance(c.after, kFrame);
  EXPECT_NEAR(group.alpha, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Fades, LoadingScreenFade, ::testing::ValuesIn(kFadeCases),
                         [](const auto& info) { return std::string(info.param.name); });
