#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedScenePlay.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/DataCheck.hpp"
#include "engine/data/SceneManager.hpp"

namespace {

/// The game's own data folder, Src/, with every component type the game registers.
class ShippedDataTest : public testing_support::ShippedScenePlay {};

}  // namespace

TEST_F(ShippedDataTest, EverySceneAndTemplateLoadsWithWhatItsComponentsNeed) {
  // The icon atlas reads its drawing file itself; it holds no objects.
  const std::vector<std::string> problems = engine::CheckDataFiles({"UI/Icons"});
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShippedDataTest, EveryCatalogueSceneStartsAndPlaysASecondWithoutAnErrorLine) {
  const std::vector<std::string> names = engine::SceneManager::sceneNamesInBuildSettings();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    errors.clear();
    ASSERT_TRUE(engine::SceneManager::LoadScene(name)) << name << ": " << (errors.empty() ? "" : errors.front());
    engine::Application::Advance(1.0f, 1.0f / 60.0f);
    EXPECT_TRUE(errors.empty()) << name << ": " << errors.front();
  }
}
