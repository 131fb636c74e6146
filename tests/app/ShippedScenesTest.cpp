/*
 * Runs the shipped scenes headless for one second and inspects the live scene afterwards, and
 * reads the park files directly as JSON. The fixture points the static scene and resource roots at
 * the source tree and puts them back at the end, while its helpers load a scene through the runner
 * and gather components from the whole hierarchy. Map scenes share one parameterized test, the hub
 * and the gallery have their own, and the zone id test needs no engine because it walks the parsed
 * files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/AppRunner.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ModelLibrary.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "animals/AnimalAI.hpp"
#include "animals/AnimalSpawner.hpp"
#include "core/CoreComponents.hpp"
#include "core/Game.hpp"
#include "player/PlayerComponents.hpp"
#include "support/EngineFixture.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"
#include "zoo/Enclosure.hpp"

using namespace engine;

namespace {

/// The game's own scenes from Src/, run headless through the runner as `menagerie` runs them.
class ShippedSceneTest : public testing_support::EngineTest {
protected:
  // The component types are registered before a test loads a scene, because the scene files refer
  // to components by type name.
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
  // The roots are static and would carry over into later tests, so the saved values go back once
  // the base fixture has finished.
  void TearDown() override {
    EngineTest::TearDown();
    SceneManager::SetRoot(sceneRoot);
    Resources::SetRoot(resourceRoot);
  }

  // An ASSERT in a helper returns from the helper alone. After a failed start or load the calling
  // test still goes on to its own checks.
  void RunScene(const char* name) {
    RunSettings settings;
    settings.headless = true;
    settings.seconds = 1.0;
    ASSERT_TRUE(runner.Start(settings));
    ASSERT_TRUE(SceneManager::LoadScene(name)) << (errors.empty() ? "" : errors.front());
    ASSERT_TRUE(runner.Run());
  }

  // Walks down from the active scene's root objects; the true argument takes in inactive objects
  // too, such as pens that still wait to be built.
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

/// Each map scene of the catalogue with its saved map pointing at it, so the scene switcher keeps
/// it open, and the number of pens its layout holds.
struct MapScene {
  const char* name;
  // Written to the saved-map preference before the scene loads.
  int buildIndex;
  int pens;
};

class ShippedMapSceneTest : public ShippedSceneTest, public testing::WithParamInterface<MapScene> {};

TEST_P(ShippedMapSceneTest, RunsWithoutErrorsAndHandsItsParkToTheGameController) {
  const MapScene& map = GetParam();
  // Has to come before the load: with another map saved, the scene switcher would leave this
  // scene, and the name check below would fail.
  PreferenceStore::Current().SetInt("MAP_ACTUAL1", map.buildIndex);
  RunScene(map.name);
  // The message is evaluated only when the check fails, so front() is not called on an empty list
  // after a clean run.
  EXPECT_EQ(runner.errorCount(), 0) << errors.front();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), map.name);
  EXPECT_GT(runner.renderer().lastFrameStats().litDrawCalls, 0);

  const auto games = All<menagerie::Game>();
  // Exactly one Game, asserted because the lines below index games[0].
  ASSERT_EQ(games.size(), 1u);
  EXPECT_TRUE(games[0]->map) << "the season's dressing";
  ASSERT_TRUE(games[0]->enclosureManager);
  EXPECT_EQ(games[0]->enclosureManager->gameObject().name(), "Park");
  EXPECT_TRUE(games[0]->clientManager);

  // Every pen of the chain (built or waiting) keeps a spawner of its species in the wild.
  std::set<menagerie::AnimalType> spawned;
  // A spawner with no animal set adds no species, so it can't cover for a pen.
  for (menagerie::AnimalSpawner* spawner : All<menagerie::AnimalSpawner>())
    if (spawner->animalAI) spawned.insert(spawner->animalAI->animalType);
  int pens = 0;
  for (menagerie::Enclosure* pen : All<menagerie::Enclosure>()) {
    ++pens;
    EXPECT_TRUE(spawned.count(pen->typeEnclosure)) << pen->gameObject().name() << " has no spawner of its species";
  }
  EXPECT_EQ(pens, map.pens);
}

// The last argument turns the scene's name into the end of the test's name, so a failure reads
// Meadow or PolarB and not a bare number.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedMapSceneTest,
                         testing::Values(MapScene{"Meadow", 0, 10}, MapScene{"Savanna", 1, 10},
                                         MapScene{"Polar", 2, 10}, MapScene{"MeadowB", 3, 4},
                                         MapScene{"SavannaB", 4, 4}, MapScene{"PolarB", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Adds the ids of all payment zones at or below the node, parents before children. A zone without
// a uniqueId adds an empty string, which the test then reports, and a matching object is still
// searched for zones nested in it.
void CollectZoneIds(const nlohmann::json& node, std::vector<std::string>& ids) {
  if (node.is_object()) {
    if (node.value("type", "") == "PaymentZone") ids.push_back(node.value("uniqueId", ""));
    for (const auto& [key, value] : node.items()) CollectZoneIds(value, ids);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectZoneIds(value, ids);
  }
}

}  // namespace

// Bought zones are saved by id for the whole game: a zone of one park sharing its id with a zone
// of another park of the same sample would come bought there too.
TEST(ShippedSceneFiles, EachZoneIdBelongsToOneParkOfASample) {
  for (const auto& parks : {std::vector<std::string>{"Meadow", "Savanna", "Polar"},
                            std::vector<std::string>{"MeadowB", "SavannaB", "PolarB"}}) {
    // Starts empty for each sample, so Meadow and MeadowB may share an id while Meadow and Savanna
    // may not.
    std::map<std::string, std::string> owner;
    for (const std::string& park : parks) {
      std::ifstream in(std::filesystem::path(MENAGERIE_SRC_DIR) / "Scenes" / (park + ".json"));
      std::vector<std::string> ids;
      CollectZoneIds(nlohmann::json::parse(in), ids);
      // A lower bound, so that a walk that found no zones could not pass.
      EXPECT_GE(ids.size(), 5u) << park;
      for (const std::string& id : ids) {
        EXPECT_FALSE(id.empty()) << park;
        // emplace leaves an existing entry alone, so on a clash the iterator still names the first
        // park. An id used twice within one park fails here as well.
        const auto [at, fresh] = owner.emplace(id, park);
        EXPECT_TRUE(fresh) << id << " is in " << at->second << " and " << park;
      }
    }
  }
}

TEST_F(ShippedSceneTest, TheHubRunsWithoutErrors) {
  RunScene("TransiZone");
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
    // The rectangle is x, y, width and height: {100, 40, 60, 20} gives the centre (130, 50).
    const glm::vec4 r = button->GetComponent<RectTransform>()->screenRect();
    // A button counts as pressable when the raycast at its centre returns that very button; one
    // that is disabled or covered counts as locked.
    const Selectable* hit = UiSystem::RaycastSelectable({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    (hit == button ? pressable : locked) += 1;
  }
  EXPECT_EQ(pressable, 1);
  EXPECT_EQ(locked, 1) << "the disabled button";
}

}  // namespace
