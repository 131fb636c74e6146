#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "core/DataManager.hpp"
#include "core/ResourcesManager.hpp"
#include "engine/data/Resources.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/GameFixture.hpp"
#include "support/TempDir.hpp"

namespace core_test {

/// A data folder, a publisher, a resources folder of its own and helpers to write map
/// templates ("Maps/Map<k>", whose root "Park<k>" carries the Map marker) into it.
class CoreSceneTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Resources::SetRoot(resources.Path());
  }

  void WriteResource(const std::string& path, const std::string& text) {
    const std::filesystem::path file = resources.Path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void WriteMaps(int count) {
    for (int k = 0; k < count; ++k) WriteMap(k);
  }
  void WriteMap(int k) {
    WriteResource("Maps/Map" + std::to_string(k),
                  R"({"name": "Park)" + std::to_string(k) + R"(", "components": [{"type": "Map"}],
                      "children": [{"name": "Pen"}]})");
  }

  /// A loader with its authored counts set before its creation step, as a scene file does.
  menagerie::ResourcesManager& CreateLoader(int numberMaps, int ignoreFirstMapRandom, int firstMap = 0) {
    auto& object = engine::GameObject::Create("ResourcesManager");
    object.SetActive(false);
    auto& loader = object.AddComponent<menagerie::ResourcesManager>();
    loader.numberMaps = numberMaps;
    loader.ignoreFirstMapRandom = ignoreFirstMapRandom;
    loader.firstMap = firstMap;
    object.SetActive(true);
    return loader;
  }
  menagerie::DataManager& CreateDataManager() {
    return engine::GameObject::Create("DataManager").AddComponent<menagerie::DataManager>();
  }
  static engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

  testing_support::TempDir resources{"menagerie-core-resources"};
};

}  // namespace core_test
