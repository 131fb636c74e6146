/*
 * The public calls for loading, unloading and querying scenes; it holds no state of its own. A
 * load first finds its catalogue entry, then passes it to DataModule, either to be done at once or
 * to be queued. The roots, the object budget and the sceneLoaded event live in DataModule, while
 * the loaded scenes are those of Scene::Loaded(). Failures are logged and show in the result as
 * false, an empty value or a failed operation.
 */
#include "engine/data/SceneManager.hpp"

#include "engine/data/DataFolder.hpp"

#include "data/DataModule.hpp"
#include "data/SceneCatalogue.hpp"
#include "data/SceneSwitch.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/EngineModule.hpp"

namespace engine {
namespace {

// `Key` is a name or a build index and selects the matching FindSceneEntry overload. A failed
// lookup has already logged its reason, so nothing is added here.
template <class Key>
bool Load(Key key, LoadSceneMode mode) {
  SceneEntry entry;
  return FindSceneEntry(key, entry) && DataModule::Get().LoadNow(entry, mode);
}

template <class Key>
AsyncOperation LoadAsync(Key key, LoadSceneMode mode) {
  SceneEntry entry;
  // The caller gets an operation even when the lookup fails, so it need not handle a missing one.
  if (!FindSceneEntry(key, entry)) return DataModule::FailedOperation();
  return DataModule::Get().QueueLoad(std::move(entry), mode);
}

}  // namespace

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { return Load(name, mode); }
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return Load(buildIndex, mode); }

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return LoadAsync(name, mode);
}
AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return LoadAsync(buildIndex, mode);
}

bool SceneManager::UnloadScene(Scene& scene) { return DataModule::Get().UnloadNow(scene); }

bool SceneManager::UnloadScene(std::string_view name) {
  Scene* scene = FindLoadedScene(name);
  if (scene) return UnloadScene(*scene);
  // A null scene always ends in the "no such scene is loaded" case, so the call is made for its
  // message and the result is ignored.
  CheckUnloadAllowed(nullptr, name);  // logs why
  return false;
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene& scene) {
  // Checked at the time of the request, so a bad one is logged at once. The queue is then given
  // the scene's name, not the object.
  if (!CheckUnloadAllowed(&scene, scene.name())) return DataModule::FailedOperation();
  return DataModule::Get().QueueUnload(scene.name());
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* scene = FindLoadedScene(name);
  if (scene) return UnloadSceneAsync(*scene);
  CheckUnloadAllowed(nullptr, name);  // logs why
  return DataModule::FailedOperation();
}

bool SceneManager::SetActiveScene(Scene& scene) {
  // Compares addresses, so a scene that merely shares its name with a loaded one is refused.
  const bool loaded = FindLoadedScene(scene.name()) == &scene;
  if (loaded) {
    Scene::SetActive(scene);
    return true;
  }
  Debug::LogError("SceneManager: cannot make scene '{}' active: {}", scene.name(),
                  &scene == &Scene::Persistent() ? "it is the scene of objects kept across loads"
                                                 : "it is not loaded");
  return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) { return FindLoadedScene(name); }

int SceneManager::sceneCount() { return static_cast<int>(Scene::Loaded().size()); }

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(sceneNamesInBuildSettings().size());
}

// Reads the file on each call. A valid catalogue has at least one name, so an empty list means it
// was refused, and sceneCountInBuildSettings then gives 0.
std::vector<std::string> SceneManager::sceneNamesInBuildSettings() {
  std::vector<std::string> names;
  std::string error;
  if (ReadSceneCatalogue(root(), names, error)) return names;
  Debug::LogError("SceneManager: scene catalogue refused: {}", error);
  return {};
}

void SceneManager::SetAsyncObjectsPerFrame(int objects) {
  // A refused value changes nothing; the message quotes the budget that stays in force.
  if (objects < 1) {
    Debug::LogError("SceneManager: {} objects per frame for background loads is refused (expected 1 or "
                    "more); keeping {}",
                    objects, asyncObjectsPerFrame());
    return;
  }
  DataModule::Get().asyncObjectsPerFrame = objects;
}

int SceneManager::asyncObjectsPerFrame() {
  const DataModule* m = Modules::Find<DataModule>();
  // Without a DataModule the default is reported, so this can be asked before anything has been
  // set.
  return m ? m->asyncObjectsPerFrame : kDefaultAsyncObjectsPerFrame;
}

// SwitchToScene invokes this once the new scene's roots are awake, and skips it if a callback has
// already unloaded that scene. Handlers run inside the switch, where a nested SwitchToScene or
// UnloadLoadedScene is refused.
Event<Scene&>& SceneManager::sceneLoaded() { return DataModule::Get().sceneLoaded; }

void SceneManager::SetRoot(std::filesystem::path folder) { DataModule::Get().scenesRoot = std::move(folder); }

// An empty `scenesRoot` counts as unset, so passing an empty path to SetRoot returns to the
// "Scenes" folder of the data folder.
std::filesystem::path SceneManager::root() {
  if (const DataModule* m = Modules::Find<DataModule>(); m && !m->scenesRoot.empty())
    return m->scenesRoot;
  return DataFolder::root() / "Scenes";
}

}  // namespace engine
