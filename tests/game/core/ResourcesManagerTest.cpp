/*
 * Checks which map template a level gets and how templates and other resources are loaded, cached
 * and reported. Each test writes small resource files, creates a loader where it needs one, and
 * compares the result with the logs and errors the fixture gathers. Templates are named "Park"
 * plus a number, so a test can tell which one it received. The map choice depends on the stored
 * level, the loader's counts and the random seed, and it is remembered until it is emptied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/Map.hpp"
#include "core/ResourcesManager.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Random.hpp"
#include "game/core/CoreSceneFixture.hpp"

using namespace menagerie;

namespace {

class ResourcesManagerTest : public core_test::CoreSceneTest {
protected:
  /// Index of the chosen template, read from its root's name "Park<k>"; -1 for none.
  static int IndexOf(const Map* map) {
    // Skips the four letters of "Park", so "Park3" gives 3.
    return map ? std::stoi(map->gameObject().name().substr(4)) : -1;
  }
};

struct MapChoiceCase {
  const char* name;
  int level;
  // The complete set: a template missing from the draws fails the case just as a stray one does.
  std::set<int> allowed;
  int firstMap = 0;
};

class MapChoice : public ResourcesManagerTest, public ::testing::WithParamInterface<MapChoiceCase> {};

// Up to the fifth level the index is the level minus one plus the first map, wrapped at five:
// level 3 with first map 3 gives 5, which wraps to 0. From level 6 on the map is drawn at random
// from 2, 3 and 4, and the first map no longer counts.
const MapChoiceCase kMapChoices[] = {
    {"FirstLevelPlaysMap0", 1, {0}},
    {"LevelTwoPlaysMap1", 2, {1}},
    {"LastTemplateLevel", 5, {4}},
    {"PastTheLastTemplateLeavesOutTheFirstTwo", 6, {2, 3, 4}},
    {"FarPastTheLastTemplate", 1000, {2, 3, 4}},
    {"FirstLevelPlaysTheFirstMap", 1, {3}, 3},
    {"LaterLevelsWrapRoundFromTheFirstMap", 3, {0}, 3},
    {"PastTheLastTemplateIgnoresTheFirstMap", 6, {2, 3, 4}, 3},
};

}  // namespace

// numberMaps 5 and ignoreFirstMapRandom 2; random levels are drawn under many seeds.
TEST_P(MapChoice, ByStoredLevel) {
  const MapChoiceCase& c = GetParam();
  WriteMaps(5);
  CreateDataManager();
  Store().SetInt("LEVEL1", c.level);
  ResourcesManager& loader = CreateLoader(5, 2, c.firstMap);
  std::set<int> seen;
  // The seeds are fixed, so the draws repeat from run to run, and sixty of them are plenty to meet
  // each of three templates.
  for (std::uint64_t seed = 0; seed < 60; ++seed) {
    engine::Random::InitState(seed);
    // Without emptying the remembered choice, every pass after the first would return the same map
    // and the seed would have no effect.
    loader.SetMapLast(nullptr);
    seen.insert(IndexOf(loader.GetMap()));
  }
  EXPECT_EQ(seen, c.allowed) << "every allowed template is drawn, and nothing else";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, MapChoice, ::testing::ValuesIn(kMapChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourcesManagerTest, ChoiceIsKeptThroughLevelRisesUntilEmptied) {
  WriteMaps(5);
  DataManager& data = CreateDataManager();
  ResourcesManager& loader = CreateLoader(5, 2);
  const Map* first = loader.GetMap();
  EXPECT_EQ(IndexOf(first), 0);
  // Two rises take the level from 1 to 3. The remembered map hides this until it is emptied, and
  // then level 3 gives index 2.
  data.NextLevel();
  data.NextLevel();
  EXPECT_EQ(loader.GetMap(), first) << "a level rise without a win keeps the park";
  loader.SetMapLast(nullptr);
  EXPECT_EQ(IndexOf(loader.GetMap()), 2);
}

TEST_F(ResourcesManagerTest, CacheServesIndicesModuloTheCountFromOneLoad) {
  WriteMaps(5);
  ResourcesManager& loader = CreateLoader(5, 0);
  const Map* two = loader._GetMap(2);
  ASSERT_NE(two, nullptr);
  // 7 wraps to 2 with five maps. The pointers are compared, so a second load of the same template
  // would fail here.
  EXPECT_EQ(loader._GetMap(7), two);
  // The C++ remainder of -3 by 5 is -3, so a negative index needs one more step to reach 2.
  EXPECT_EQ(loader._GetMap(-3), two) << "negative indices wrap as well";
  EXPECT_EQ(IndexOf(loader._GetMap(5)), 0);
}

TEST_F(ResourcesManagerTest, MissingTemplateGivesNoMapAndTheEngineNamesIt) {
  WriteMaps(2);
  CreateDataManager();
  // Level 3 asks for index 2, but only Map0 and Map1 were written although the loader is told
  // there are three.
  Store().SetInt("LEVEL1", 3);
  ResourcesManager& loader = CreateLoader(3, 0);
  EXPECT_EQ(loader.GetMap(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Maps/Map2"), std::string::npos) << errors[0];
}

TEST_F(ResourcesManagerTest, AuthoredCountsOutOfRangeAreReportedAndBroughtIntoRange) {
  struct Case {
    const char* name;
    int numberMaps, ignoreFirst;
    int expectNumber, expectIgnore;
    const char* field;
    int firstMap = 0, expectFirst = 0;
  };
  // Each row breaks one field and expects one error naming it. The ignored count ends at one below
  // the number of maps, 4 of 5, so at least one map is left to draw; a first map past the end
  // becomes the last index.
  const Case cases[] = {
      {"no maps", 0, 0, 1, 0, "numberMaps"},
      {"more maps than memory", 2147483647, 0, ResourcesManager::MAX_MAPS, 0, "numberMaps"},
      {"ignores every map", 5, 5, 5, 4, "ignoreFirstMapRandom"},
      {"negative ignore", 5, -1, 5, 0, "ignoreFirstMapRandom"},
      {"first map past the last", 5, 0, 5, 0, "firstMap", 5, 4},
      {"negative first map", 5, 0, 5, 0, "firstMap", -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors pile up over the test, so they are emptied for each case to keep the count of one
    // meaningful.
    errors.clear();
    ResourcesManager& loader = CreateLoader(c.numberMaps, c.ignoreFirst, c.firstMap);
    EXPECT_EQ(loader.numberMaps, c.expectNumber);
    EXPECT_EQ(loader.ignoreFirstMapRandom, c.expectIgnore);
    EXPECT_EQ(loader.firstMap, c.expectFirst);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
  }
}

// A file asking for more maps than there can be is refused as it is read, before anything sizes
// a list by it.
TEST_F(ResourcesManagerTest, AFileAskingForTooManyMapsIsRefusedWithFileAndKey) {
  for (const char* count : {"2147483647", "1001", "0"}) {
    SCOPED_TRACE(count);
    errors.clear();
    const std::string path = std::string("Loaders/Maps") + count;
    WriteResource(path, std::string(R"({"name": "Loader", "components": [{"type": "ResourcesManager", "numberMaps": )") +
                            count + "}]}");
    EXPECT_EQ(engine::Resources::Load(path), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The message must point at the file, the exact key within it and the refused value.
    for (const std::string& named : {path + ".json", std::string("/components/0/numberMaps"), std::string(count)})
      EXPECT_NE(errors[0].find(named), std::string::npos) << errors[0];
  }
}

namespace {

struct Tuning {
  int price = 0;
  std::vector<std::string> species;
};
// The JSON library finds this by argument type. A missing key or a value of the wrong type throws,
// which is how the broken file further down comes to be reported.
void from_json(const nlohmann::json& j, Tuning& t) {
  j.at("price").get_to(t.price);
  j.at("species").get_to(t.species);
}

}  // namespace

TEST_F(ResourcesManagerTest, LoadersLogWhatTheyLoadedAndWhatIsMissing) {
  WriteMap(0);
  WriteMap(1);
  WriteMap(3);  // the gap at 2 ends the numbered series
  // The file is Map1 but its object is Park9. It lies in a subfolder of Extra, so it counts for
  // that folder and not for the Maps series.
  WriteResource("Extra/Maps/Map1", R"({"name": "Park9", "components": [{"type": "Map"}]})");
  WriteResource("Extra/Sign", R"({"name": "Sign"})");
  struct Case {
    const char* name;
    std::function<std::size_t()> load;
    std::size_t count;
    const char* line;
  };
  // A numbered series starts at the given index and ends at the first missing file: 0 and 1 give
  // two, while starting at 3 gives one. A folder load does not mind the gap and finds all three
  // maps. An empty result is logged like any other and is no error.
  const Case cases[] = {
      {"numbered series stops at the first gap",
       [] { return AResourcesManager::LoadIterator<Map>("Maps/Map", 0).size(); }, 2, "[Maps/Map] : 2 Map load !"},
      {"numbered series from a later start",
       [] { return AResourcesManager::LoadIterator<Map>("Maps/Map", 3).size(); }, 1, "[Maps/Map] : 1 Map load !"},
      {"numbered series that does not exist",
       [] { return AResourcesManager::LoadIterator<engine::GameObject>("Nope/N", 0).size(); }, 0,
       "[Nope/N] : 0 GameObject load !"},
      {"folder by name, subfolders included",
       [] { return AResourcesManager::LoadDictionary<engine::GameObject>("Extra").size(); }, 2,
       "[Extra] : 2 GameObject load !"},
      {"folder of map templates",
       [] { return AResourcesManager::LoadDictionary<Map>("Maps").size(); }, 3, "[Maps] : 3 Map load !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    errors.clear();
    EXPECT_EQ(c.load(), c.count);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(), c.line);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(ResourcesManagerTest, DictionaryKeysByNameAndTheLaterPathWins) {
  WriteMap(1);
  // All three files share the key "Map1", so their differing object names show which one was kept.
  WriteResource("Maps/Old/Map1", R"({"name": "Park8", "components": [{"type": "Map"}]})");
  WriteResource("Maps/Zoo/Map1", R"({"name": "Park9", "components": [{"type": "Map"}]})");
  const auto maps = AResourcesManager::LoadDictionary<Map>("Maps");
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(IndexOf(maps.at("Map1")), 9) << "Maps/Zoo/Map1 sorts last";
}

TEST_F(ResourcesManagerTest, JsonTextAssetIsParsedOrReportedMissingOrMalformed) {
  WriteResource("Config/Tuning", R"({"price": 125, "species": ["Wolf", "Bear"]})");
  WriteResource("Config/Broken", R"({"price": "cheap", "species": []})");
  const std::optional<Tuning> tuning = AResourcesManager::LoadJson<Tuning>("Config/Tuning");
  ASSERT_TRUE(tuning.has_value());
  EXPECT_EQ(tuning->price, 125);
  EXPECT_EQ(tuning->species, (std::vector<std::string>{"Wolf", "Bear"}));

  EXPECT_FALSE(AResourcesManager::LoadJson<Tuning>("Config/Absent").has_value());
  // An absent file is only logged, whereas a malformed one further down is an error; both give an
  // empty result.
  EXPECT_EQ(logs.back(), "[ JSON: Config/Absent not found !");
  EXPECT_TRUE(errors.empty());

  // The price is text where a number is needed, so the conversion fails although the file is valid
  // JSON.
  EXPECT_FALSE(AResourcesManager::LoadJson<Tuning>("Config/Broken").has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Config/Broken"), std::string::npos) << errors[0];
}

TEST_F(ResourcesManagerTest, UnloadRequestIsServedOnTheNextFrame) {
  ResourcesManager& loader = CreateLoader(1, 0);
  loader.UnloadUnusedAssets();
  // The request only sets a flag; the work is left to the loader's next update, which clears it.
  EXPECT_TRUE(loader.needUnload());
  engine::Application::Step(1.0f / 60.0f);
  EXPECT_FALSE(loader.needUnload());
}
