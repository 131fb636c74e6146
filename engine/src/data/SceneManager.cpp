#include "engine/data/SceneManager.hpp"

#include "engine/data/DataFolder.hpp"

#include "data/DataModule.hpp"
#include "data/SceneCatalogue.hpp"
#include "data/SceneSwitch.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/EngineModule.hpp"

namespace engine {
namespace {

bool LoadNow(bool found, const SceneEntry& entry) {
  if (!found) return false;
  std::unique_ptr<GameObject> tree = BuildSceneTree(entry);
  return tree && SwitchToScene(entry, std::move(tree));
}

AsyncOperation Queue(bool found, SceneEntry entry) {
  return found ? DataModule::Get().Queue(std::move(entry)) : DataModule::FailedOperation();
}

}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
  SceneEntry entry;
  const bool found = FindSceneEntry(name, entry);
  return LoadNow(found, entry);
}

bool SceneManager::LoadScene(int buildIndex) {
  SceneEntry entry;
  const bool found = FindSceneEntry(buildIndex, entry);
  return LoadNow(found, entry);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
  SceneEntry entry;
  const bool found = FindSceneEntry(name, entry);
  return Queue(found, std::move(entry));
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
  SceneEntry entry;
  const bool found = FindSceneEntry(buildIndex, entry);
  return Queue(found, std::move(entry));
}

int SceneManager::sceneCount() { return static_cast<int>(Scene::Loaded().size()); }

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(sceneNamesInBuildSettings().size());
}

std::vector<std::string> SceneManager::sceneNamesInBuildSettings() {
  std::vector<std::string> names;
  std::string error;
  if (ReadSceneCatalogue(root(), names, error)) return names;
  Debug::LogError("SceneManager: scene catalogue refused: {}", error);
  return {};
}

Event<Scene&>& SceneManager::sceneLoaded() { return DataModule::Get().sceneLoaded; }

void SceneManager::SetRoot(std::filesystem::path folder) { DataModule::Get().scenesRoot = std::move(folder); }

std::filesystem::path SceneManager::root() {
  if (const DataModule* m = Modules::Find<DataModule>(); m && !m->scenesRoot.empty())
    return m->scenesRoot;
  return DataFolder::root() / "Scenes";
}

}  // namespace engine
