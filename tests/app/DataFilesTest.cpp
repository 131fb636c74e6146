#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedScenePlay.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/DataCheck.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/ui/IconAtlas.hpp"
#include "engine/ui/Image.hpp"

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

// An image naming an icon the atlas does not draw shows nothing, and says so only when drawn.
TEST_F(ShippedDataTest, EveryIconAnImageNamesIsOneTheAtlasDraws) {
  const engine::IconAtlas& atlas = engine::IconAtlas::Get();
  engine::DataFileVisitor visitor;
  visitor.tree = [&atlas](const std::string& file, const engine::GameObject& root) {
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(true))
      // An empty name is filled in by the game as it plays (a species, a boost's icon).
      if (image->shape == engine::ImageShape::Icon && !image->icon.empty() && !atlas.Has(image->icon))
        ADD_FAILURE() << file << ", " << image->gameObject().name() << ": no icon \"" << image->icon << "\"";
  };
  visitor.refused = [](const std::string&, const std::string&) {};  // the loading test lists these
  engine::VisitDataFiles({"UI/Icons"}, visitor);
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
