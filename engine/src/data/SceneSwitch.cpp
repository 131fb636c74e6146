#include "data/SceneSwitch.hpp"

#include <nlohmann/json.hpp>

#include <vector>

#include "data/DataModule.hpp"
#include "engine/data/JsonFile.hpp"
#include "data/TreeLoader.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/core/Debug.hpp"
#include "engine/data/EngineComponents.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {
namespace {

int switchDepth = 0;  // only ever non-zero inside SwitchToScene

struct SwitchGuard {
  SwitchGuard() { ++switchDepth; }
  ~SwitchGuard() { --switchDepth; }
  SwitchGuard(const SwitchGuard&) = delete;
  SwitchGuard& operator=(const SwitchGuard&) = delete;
};

}  // namespace

bool IsSwitchingScene() { return switchDepth > 0; }

std::unique_ptr<GameObject> BuildSceneTree(const SceneEntry& entry) {
  RegisterEngineComponents();
  nlohmann::json document;
  std::string why;
  if (!ReadJsonFile(entry.file, document, why)) {
    Debug::LogError("Scene '{}' refused: {}: {}", entry.name, entry.file.string(), why);
    return nullptr;
  }
  TreeLoader loader(document);
  std::unique_ptr<GameObject> tree = loader.BuildScene(entry.name);
  if (!tree) Debug::LogError("Scene '{}' refused: {}: {}", entry.name, entry.file.string(), loader.error());
  return tree;
}

bool SwitchToScene(const SceneEntry& entry, std::unique_ptr<GameObject> tree) {
  if (IsSwitchingScene()) {
    Debug::LogError("SceneManager: cannot load scene '{}' while another scene is being switched in "
                    "(expected LoadSceneAsync from Awake, OnEnable, OnDisable or OnDestroy)",
                    entry.name);
    return false;
  }
  if (!tree) return false;
  SwitchGuard guard;
  Lifecycle::CallbackScope scope;

  Scene& next = Scene::Create(entry.name, entry.buildIndex, /*makeActive=*/true);
  for (Scene* old : Scene::Loaded())
    if (old != &next) Scene::Unload(*old);
  Scene::SetActive(next);  // an OnDestroy handler may have picked another

  // The holder is inactive, so copying it wakes nothing; each root is taken out inactive and woken
  // only once every root is in place, so an Awake sees the whole scene.
  GameObject& holder = Instantiate(*tree, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  tree.reset();
  std::vector<Ref<GameObject>> roots;
  std::vector<bool> authoredActive;
  for (std::size_t i = 0; i < holder.transform().childCount(); ++i) {
    GameObject& root = holder.transform().GetChild(i).gameObject();
    roots.emplace_back(root);
    authoredActive.push_back(root.activeSelf());
  }
  for (Ref<GameObject>& root : roots) {
    root->SetActive(false);
    root->transform().SetParent(nullptr, /*worldPositionStays=*/false);
  }
  DestroyImmediate(holder);
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (authoredActive[i] && roots[i]) roots[i]->SetActive(true);

  // A callback may have unloaded the new scene again; only a scene still loaded is announced.
  for (Scene* s : Scene::Loaded())
    if (s == &next) {
      if (DataModule* module = Modules::Find<DataModule>()) module->sceneLoaded.Invoke(next);
      break;
    }
  return true;
}

}  // namespace engine
