#pragma once
#include <memory>

#include "data/SceneCatalogue.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

/// Reads and builds a catalogue scene as a dormant tree (an inactive holder whose children are
/// the scene's roots). Null, with one error logged, when the file is refused.
std::unique_ptr<GameObject> BuildSceneTree(const SceneEntry& entry);

/// Replaces every loaded scene with the built tree: unloads them, makes the new scene active,
/// places its roots and wakes them, then raises SceneManager::sceneLoaded. False (and nothing
/// changed) when called from inside another switch.
bool SwitchToScene(const SceneEntry& entry, std::unique_ptr<GameObject> tree);

/// True while a switch runs callbacks (OnDisable/OnDestroy of old objects, Awake/OnEnable of new).
bool IsSwitchingScene();

}  // namespace engine
