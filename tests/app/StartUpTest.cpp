/*
 * Starts the whole program headless on the shipped data and looks into it while it runs. The
 * fixture registers the components, fills the options for a half-second run with a fixed seed and
 * restores the static roots afterwards. The tests pass a callback that acts or takes notes at
 * chosen frame numbers, then judge the result once the run has returned 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Program.hpp"
#include "core/OnScreenKeyboard.hpp"
#include "core/TouchKeyboardHost.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameFixture.hpp"
#include "player/PlayerComponents.hpp"
#include "publisher/KLManager.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

using namespace menagerie;

namespace {

// The program started headless on the game's own data, as a player's launch starts it.
class StartUp : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterPlayerComponents();
    RegisterUiGameComponents();
    RegisterWorldComponents();
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = 5;
    options.seconds = 0.5;
    // Saved before a test or the program's start can move them, so that TearDown restores the
    // values from before the test.
    sceneRoot = engine::SceneManager::root();
    resourceRoot = engine::Resources::root();
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::SceneManager::SetRoot(sceneRoot);
    engine::Resources::SetRoot(resourceRoot);
  }

  // Starts on the shipped data and runs with `onFrame` called before each frame (from 1).
  int StartAndRun(std::function<void(long frame)> onFrame) {
    // A failed start returns its code without running a frame, and the callers' comparison with 0
    // then fails.
    if (const int code = program.Start(options, MENAGERIE_SRC_DIR); code != 0) return code;
    // The counter still holds the frames already done when the hook runs, so adding 1 makes the
    // first call frame 1.
    program.runner().SetFrameHook([this, onFrame](float) { onFrame(program.runner().frames() + 1); });
    return program.Run();
  }

  Options options;
  Program program;
  std::filesystem::path sceneRoot, resourceRoot;
};

TEST_F(StartUp, TheKeyboardStillOpensFramesAfterTheScenesPublisherRootGaveWay) {
  bool opened = false;
  ASSERT_EQ(StartAndRun([&opened](long frame) {
              if (frame == 10) {
                // Asks at frame 10 and looks at frame 12, which leaves the request time to open
                // the panel.
                auto& asker = engine::GameObject::Create("Asker").AddComponent<KLBehaviour>();
                asker.OpenKeyboard([](const std::string&) {}, {});
              }
              if (frame == 12) {
                const KLManager* publisher = KLManager::Instance();
                // A failed ASSERT leaves just this callback; opened then stays false and the last
                // check fails too.
                ASSERT_NE(publisher, nullptr);
                const auto* host = publisher->gameObject().GetComponentInChildren<TouchKeyboardHost>(true);
                ASSERT_NE(host, nullptr);
                opened = host->panel() && host->panel()->isOpen();
              }
            }),
            0);
  EXPECT_TRUE(opened) << "the keyboard opener went with the publisher root that gave way";
}

TEST_F(StartUp, ASavedIndexOfASceneThatIsNoMapLeavesTheOpenScene) {
  // The list of scene names is read from the current root, so the root must point at the shipped
  // scenes first.
  engine::SceneManager::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Scenes");
  const auto shipped = engine::SceneManager::sceneNamesInBuildSettings();
  const auto gallery = std::find(shipped.begin(), shipped.end(), "Gallery");
  ASSERT_NE(gallery, shipped.end());
  // The save store's keys carry its version, 1.
  engine::PreferenceStore::Current().SetInt("MAP_ACTUAL1", static_cast<int>(gallery - shipped.begin()));
  std::string open;
  ASSERT_EQ(StartAndRun([&open](long frame) {
              // If the run ended before frame 20, open would stay empty and the comparison below
              // would fail.
              if (frame == 20) open = engine::Scene::Active().name();
            }),
            0);
  EXPECT_EQ(open, "Meadow");
}

}  // namespace
