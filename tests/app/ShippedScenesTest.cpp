#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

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
  PreferenceStore::Current().SetInt("MAP_ACTUAL1", map.buildIndex);
  RunScene(map.name);
  EXPECT_EQ(runner.errorCount(), 0) << errors.front();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), map.name);
  EXPECT_GT(runner.renderer().lastFrameStats().litDrawCalls, 0);

  const auto games = All<menagerie::Game>();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_TRUE(games[0]->map) << "the season's dressing";
  ASSERT_TRUE(games[0]->enclosureManager);
  EXPECT_EQ(games[0]->enclosureManager->gameObject().name(), "Park");
  EXPECT_TRUE(games[0]->clientManager);

  // Every pen of the chain (built or waiting) keeps a spawner of its species beside it.
  std::set<menagerie::AnimalType> spawned;
  for (menagerie::AnimalSpawner* spawner : All<menagerie::AnimalSpawner>())
    if (spawner->animalAI) spawned.insert(spawner->animalAI->animalType);
  int pens = 0;
  std::set<menagerie::AnimalType> built;
  for (menagerie::Enclosure* pen : All<menagerie::Enclosure>()) {
    ++pens;
    EXPECT_TRUE(spawned.count(pen->typeEnclosure)) << pen->gameObject().name() << " has no spawner of its species";
    if (pen->gameObject().activeInHierarchy()) built.insert(pen->typeEnclosure);
  }
  EXPECT_EQ(pens, map.pens);
  // Only species with a pen roam a fresh park: an animal caught with nowhere to go would stay in
  // the bag for good, and a bag full of them would stop the keeper earning.
  for (menagerie::AnimalSpawner* spawner : All<menagerie::AnimalSpawner>())
    if (spawner->animalAI && spawner->gameObject().activeInHierarchy()) {
      EXPECT_TRUE(built.count(spawner->animalAI->animalType)) << spawner->gameObject().name() << " roams with no pen";
    }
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

namespace {

nlohmann::json ReadSrc(const std::filesystem::path& file) {
  std::ifstream in(std::filesystem::path(MENAGERIE_SRC_DIR) / file);
  return nlohmann::json::parse(in);
}

const nlohmann::json* ComponentOf(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const auto& component : object["components"])
    if (component.value("type", "") == type) return &component;
  return nullptr;
}

/// The species of the pens a park's payment zones sell, in the order their chain offers them.
std::vector<std::string> PenChain(const std::string& park) {
  const nlohmann::json scene = ReadSrc(std::filesystem::path("Scenes") / (park + ".json"));
  std::map<std::string, const nlohmann::json*> byPath;
  std::vector<std::string> starts;
  const auto index = [&](const auto& self, const nlohmann::json& object, const std::string& parent) -> void {
    if (!object.contains("name")) return;
    const std::string path = parent.empty() ? object["name"].get<std::string>() : parent + "/" + object["name"].get<std::string>();
    byPath[path] = &object;
    if (ComponentOf(object, "PaymentZone") && object.value("active", true)) starts.push_back(path);
    if (object.contains("children"))
      for (const auto& child : object["children"]) self(self, child, path);
  };
  for (const auto& object : scene["objects"]) index(index, object, "");
  std::vector<std::string> pens;
  for (std::string at : starts)
    while (!at.empty() && byPath.count(at)) {
      const nlohmann::json& zone = *ComponentOf(*byPath[at], "PaymentZone");
      if (zone.contains("activeAfterBuy")) {
        const nlohmann::json& holder = *byPath.at(zone["activeAfterBuy"]["ref"].get<std::string>());
        if (const auto* pen = ComponentOf(holder["children"][0], "Enclosure")) pens.push_back(pen->at("typeEnclosure"));
      }
      at = zone.contains("otherPaymentZone") ? zone["otherPaymentZone"]["ref"].get<std::string>() : "";
    }
  return pens;
}

}  // namespace

// Each pen bought raises the keeper one level, and the level-up popup names the animal of the pen
// just bought: counted along each sample's parks in the order the hub opens them, buying each
// park out before the next (the reduced sample's plots open exactly when the park before is full).
TEST(ShippedSceneFiles, TheLevelUpPopUpNamesThePenEachLevelBuys) {
  const nlohmann::json file = ReadSrc("Resources/UI/LevelUpPopUp.json");
  const nlohmann::json* popup = ComponentOf(file, "UILevelUpPopUp");
  ASSERT_NE(popup, nullptr);
  struct Sample {
    const char* table;
    std::vector<std::string> parks;
  };
  for (const Sample& sample : {Sample{"DictionaryInfoUIAnimal", {"Meadow", "Savanna", "Polar"}},
                               Sample{"DictionaryInfoUIAnimalAB", {"MeadowB", "SavannaB", "PolarB"}}}) {
    std::map<int, nlohmann::json> byLevel;
    for (const auto& entry : popup->at(sample.table)) byLevel[entry.at("level")] = entry;
    int level = 0;
    for (const std::string& park : sample.parks) {
      const std::vector<std::string> pens = PenChain(park);
      EXPECT_FALSE(pens.empty()) << park;
      for (const std::string& species : pens) {
        ++level;
        ASSERT_TRUE(byLevel.count(level)) << sample.table << " has no level " << level << " (" << park << ", " << species << ")";
        EXPECT_EQ(byLevel[level].value("sAnimal", ""), species) << sample.table << ", level " << level << " in " << park;
        EXPECT_FALSE(byLevel[level].value("nameAnimal", "").empty()) << sample.table << ", level " << level;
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
