#pragma once
#include <vector>

#include "engine/data/SceneManager.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace menagerie::scene_lookup {

/// Every live component of type T in the active scene, in hierarchy order.
template <class T>
std::vector<T*> All() {
  std::vector<T*> found;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    for (T* c : root->GetComponentsInChildren<T>()) found.push_back(c);
  return found;
}

/// The first component of type T in the active scene, inactive ones included, or null.
template <class T>
T* First() {
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  return nullptr;
}

}  // namespace menagerie::scene_lookup
