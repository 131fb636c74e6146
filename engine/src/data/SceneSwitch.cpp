#include "data/SceneSwitch.hpp"

#include <vector>

#include "data/DataModule.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {
namespace {

int switchDepth = 0;  // only ever non-zero inside SwitchToScene and UnloadLoadedScene

struct SwitchGuard {
  SwitchGuard() { ++switchDepth; }
  ~SwitchGuard() { --switchDepth; }
  SwitchGuard(const SwitchGuard&) = delete;
  SwitchGuard& operator=(const SwitchGuard&) = delete;
};

bool IsLoaded(const Scene& scene) {
  for (const Scene* s : Scene::Loaded())
    if (s == &scene) return true;
  return false;
}

struct PlacedRoot {
  Ref<GameObject> object;
  bool authoredActive;
};

// Copies the tree into the active scene with every root asleep. The holder is inactive, so
// copying it wakes nothing; each root is taken out inactive, to be woken only once every root is
// in place, so that an Awake sees the whole scene.
std::vector<PlacedRoot> Place(std::unique_ptr<GameObject> tree) {
  GameObject& holder = Instantiate(*tree, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  tree.reset();
  std::vector<PlacedRoot> roots;
  for (std::size_t i = 0; i < holder.transform().childCount(); ++i) {
    GameObject& root = holder.transform().GetChild(i).gameObject();
    roots.push_back({root, root.activeSelf()});
  }
  for (PlacedRoot& root : roots) {
    root.object->SetActive(false);
    root.object->transform().SetParent(nullptr, /*worldPositionStays=*/false);
  }
  DestroyImmediate(holder);
  return roots;
}

void Wake(const std::vector<PlacedRoot>& roots) {
  for (const PlacedRoot& root : roots)
    if (root.authoredActive && root.object) root.object->SetActive(true);
}

}  // namespace

bool IsSwitchingScene() { return switchDepth > 0; }

bool RefuseInsideSwitch(std::string_view what, std::string_view name) {
  if (!IsSwitchingScene()) return false;
  Debug::LogError("SceneManager: cannot {} scene '{}' while another scene is being switched in or out "
                  "(expected LoadSceneAsync or UnloadSceneAsync from Awake, OnEnable, OnDisable, OnDestroy "
                  "or sceneLoaded)",
                  what, name);
  return true;
}

Scene* FindLoadedScene(std::string_view name) {
  for (Scene* s : Scene::Loaded())
    if (s->name() == name) return s;
  return nullptr;
}

bool CheckLoadAllowed(const SceneEntry& entry, LoadSceneMode mode) {
  if (mode != LoadSceneMode::Additive || !FindLoadedScene(entry.name)) return true;
  Debug::LogError("SceneManager: scene '{}' is already loaded (expected an additive load of a scene not "
                  "open, or LoadSceneMode::Single to reload it)",
                  entry.name);
  return false;
}

bool CheckUnloadAllowed(const Scene* scene, std::string_view what) {
  const char* problem = nullptr;
  if (scene == &Scene::Persistent())
    problem = "it is the scene of objects kept across loads (expected a scene loaded from the catalogue)";
  else if (!scene || !IsLoaded(*scene))
    problem = "no such scene is loaded";
  else if (Scene::Loaded().size() == 1)
    problem = "it is the only loaded scene (expected another scene loaded first, or a Single load)";
  if (!problem) return true;
  Debug::LogError("SceneManager: cannot unload scene '{}': {}", what, problem);
  return false;
}

bool SwitchToScene(const SceneEntry& entry, std::unique_ptr<GameObject> tree, LoadSceneMode mode) {
  if (RefuseInsideSwitch("load", entry.name) || !tree || !CheckLoadAllowed(entry, mode)) return false;
  SwitchGuard guard;
  Lifecycle::CallbackScope scope;

  Scene* kept = mode == LoadSceneMode::Additive ? &Scene::Active() : nullptr;
  // Made active for the copy, which goes to the active scene.
  Scene& next = Scene::Create(entry.name, entry.buildIndex, /*makeActive=*/true);
  if (mode == LoadSceneMode::Single) {
    for (Scene* old : Scene::Loaded())
      if (old != &next) Scene::Unload(*old);
    Scene::SetActive(next);  // an OnDestroy handler may have picked another
  }
  const std::vector<PlacedRoot> roots = Place(std::move(tree));
  // Nothing has run since `kept` was read, so it is still loaded.
  if (kept) Scene::SetActive(*kept);
  Wake(roots);

  // A callback may have unloaded the new scene again; only a scene still loaded is announced.
  if (IsLoaded(next))
    if (DataModule* module = Modules::Find<DataModule>()) module->sceneLoaded.Invoke(next);
  return true;
}

bool UnloadLoadedScene(Scene* scene, std::string_view name) {
  if (RefuseInsideSwitch("unload", name) || !CheckUnloadAllowed(scene, name)) return false;
  SwitchGuard guard;
  Lifecycle::CallbackScope scope;
  Scene::Unload(*scene);
  return true;
}

}  // namespace engine
