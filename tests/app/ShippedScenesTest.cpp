#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/app/AppRunner.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ModelLibrary.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "core/CoreComponents.hpp"
#include "player/PlayerComponents.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

using namespace engine;

namespace {

/// The game's own scenes from Src/, run headless through the runner as `menagerie` runs them.
class ShippedSceneTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    sceneRoot = SceneManager::root();
    resourceRoot = Resources::root();
    SceneManager::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Scenes");
    Resources::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Resources");
    menagerie::RegisterCoreComponents();
    menagerie::RegisterPlayerComponents();
    menagerie::RegisterUiGameComponents();
    menagerie::RegisterWorldComponents();
  }
  void TearDown() override {
    EngineTest::TearDown();
    SceneManager::SetRoot(sceneRoot);
    Resources::SetRoot(resourceRoot);
  }

  void RunScene(const char* name) {
    RunSettings settings;
    settings.headless = true;
    settings.seconds = 1.0;
    ASSERT_TRUE(runner.Start(settings));
    ASSERT_TRUE(SceneManager::LoadScene(name)) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(runner.Run());
  }

  template <class T>
  static std::vector<T*> All() {
    std::vector<T*> found;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (T* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
    return found;
  }

  AppRunner runner;
  std::filesystem::path sceneRoot, resourceRoot;
};

TEST_F(ShippedSceneTest, MainSceneRunsWithoutErrors) {
  RunScene("Main");
  EXPECT_EQ(runner.errorCount(), 0) << errors.front();
  EXPECT_GT(runner.renderer().lastFrameStats().litDrawCalls, 0);
}

TEST_F(ShippedSceneTest, GalleryShowsEveryModelAndItsButtonsTakeThePointer) {
  RunScene("Gallery");
  EXPECT_EQ(runner.errorCount(), 0) << errors.front();

  std::set<std::string> shown;
  for (MeshRenderer* m : All<MeshRenderer>()) shown.insert(m->modelName());
  for (const std::string& name : ModelLibrary::Names()) EXPECT_TRUE(shown.count(name)) << name << " is missing";

  int pressable = 0, locked = 0;
  for (Button* button : All<Button>()) {
    const glm::vec4 r = button->GetComponent<RectTransform>()->screenRect();
    const Selectable* hit = UiSystem::RaycastSelectable({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    (hit == button ? pressable : locked) += 1;
  }
  EXPECT_EQ(pressable, 1);
  EXPECT_EQ(locked, 1) << "the disabled button";
}

}  // namespace
