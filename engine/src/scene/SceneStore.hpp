#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Scene.hpp"

namespace engine {

/// Owns the loaded scenes and the persistent one, and knows which is active.
class SceneStore {
public:
  static SceneStore& Get();

  Scene& Active();
  Scene& Persistent();
  Scene& Create(std::string name, int buildIndex, bool makeActive);
  void SetActive(Scene& scene);
  void Unload(Scene& scene);
  void UnloadAll();
  /// Makes sure an active scene exists (an empty "Untitled" one if needed).
  void EnsureActive();
  std::vector<Scene*> Loaded() const;
  /// Roots of every loaded scene and of the persistent scene.
  std::vector<GameObject*> AllLiveRoots() const;

private:
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
};

}  // namespace engine
