/*
 * Keeps the loaded scenes, picks the active one and implements the static Scene calls on top of
 * that store. Scenes own their root objects, and unloading destroys those through Lifecycle so
 * that OnDestroy runs before the scene itself goes. An active scene is created on demand, while
 * the persistent scene lives outside the list of loaded ones.
 */
#include "engine/scene/Scene.hpp"

#include <algorithm>

#include "engine/scene/GameObject.hpp"
#include "scene/Lifecycle.hpp"
#include "scene/SceneStore.hpp"

namespace engine {

SceneStore& SceneStore::Get() {
  static SceneStore store;
  return store;
}

Scene& SceneStore::Active() {
  EnsureActive();
  return *active_;
}

Scene& SceneStore::Persistent() {
  if (!persistent_) persistent_.reset(new Scene("DontDestroyOnLoad", -1));
  return *persistent_;
}

Scene& SceneStore::Create(std::string name, int buildIndex, bool makeActive) {
  scenes_.emplace_back(new Scene(std::move(name), buildIndex));
  Scene& scene = *scenes_.back();
  // The first scene becomes active even if the caller did not ask for it.
  if (makeActive || !active_) active_ = &scene;
  return scene;
}

void SceneStore::SetActive(Scene& scene) {
  // A request to activate the persistent scene is ignored.
  if (&scene != persistent_.get()) active_ = &scene;
}

void SceneStore::EnsureActive() {
  if (!active_) Create("Untitled", -1, true);
}

// The persistent scene is only emptied; other scenes are emptied and then removed. Each loop ends
// because DestroyObject detaches the root it is given.
void SceneStore::Unload(Scene& scene) {
  if (&scene == persistent_.get()) {
    while (!scene.roots_.empty()) Lifecycle::Get().DestroyObject(*scene.roots_.back());
    return;
  }
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_.end()) return;
  if (active_ == &scene) {
    // Objects made by OnDestroy handlers must land in a scene that stays.
    active_ = nullptr;
    for (auto& s : scenes_)
      if (s.get() != &scene) active_ = s.get();
    EnsureActive();
  }
  {
    // Keeps the memory of all destroyed roots until the loop is over, and lets it go before the
    // scene is erased if no outer scope is open.
    Lifecycle::CallbackScope scope;
    while (!scene.roots_.empty()) Lifecycle::Get().DestroyObject(*scene.roots_.back());
  }
  // Looked up again because EnsureActive or a handler may have added a scene and invalidated the
  // iterator.
  it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it != scenes_.end()) scenes_.erase(it);
}

void SceneStore::UnloadAll() {
  Lifecycle::CallbackScope scope;
  auto& lifecycle = Lifecycle::Get();
  if (persistent_)
    while (!persistent_->roots_.empty()) lifecycle.DestroyObject(*persistent_->roots_.back());
  // OnDestroy handlers may create objects in the active scene: sweep until nothing is left, a
  // bounded number of times; whatever a runaway handler keeps making is freed without callbacks.
  for (int pass = 0; pass < 8; ++pass) {
    bool destroyedAny = false;
    // Indexed, since a handler may add scenes during the sweep.
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
      while (!scenes_[i]->roots_.empty()) {
        lifecycle.DestroyObject(*scenes_[i]->roots_.back());
        destroyedAny = true;
      }
    }
    if (!destroyedAny) break;
  }
  scenes_.clear();
  active_ = nullptr;
}

std::vector<Scene*> SceneStore::Loaded() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::vector<GameObject*> SceneStore::AllLiveRoots() const {
  std::vector<GameObject*> out;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) out.push_back(r.get());
  if (persistent_)
    for (auto& r : persistent_->roots_) out.push_back(r.get());
  return out;
}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

Scene& Scene::Active() { return SceneStore::Get().Active(); }
Scene& Scene::Persistent() { return SceneStore::Get().Persistent(); }
Scene& Scene::Create(std::string name, int buildIndex, bool makeActive) {
  return SceneStore::Get().Create(std::move(name), buildIndex, makeActive);
}
void Scene::SetActive(Scene& scene) { SceneStore::Get().SetActive(scene); }
void Scene::Unload(Scene& scene) { SceneStore::Get().Unload(scene); }
std::vector<Scene*> Scene::Loaded() { return SceneStore::Get().Loaded(); }

// Searches the active scene only. For "A/B/C" the root must be "A", then "B" and "C" are looked up
// one level at a time. If the rest of the path fails under one root, the next root of the same
// name is tried.
GameObject* Scene::Find(std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (auto& root : Active().roots_) {
    if (!root->IsAlive() || root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    Transform* t = &root->transform();
    std::string_view rest = path.substr(slash + 1);
    while (t && !rest.empty()) {
      const std::size_t next = rest.find('/');
      t = t->Find(rest.substr(0, next));
      // After the last name the rest becomes empty and ends the loop; "A/" starts out empty and so
      // yields A itself.
      rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    if (t) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace engine
