#pragma once
#include <memory>
#include <string_view>

#include "data/SceneCatalogue.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

/// Switches a built tree (see SceneBuild) in as the scene `entry` names: in Single mode unloads
/// every loaded scene and makes the new one active, in Additive mode keeps them and the active
/// scene; then places the roots, wakes them and raises SceneManager::sceneLoaded. False (and
/// nothing changed, one error logged) when called from inside another switch or when the load is
/// not allowed (see CheckLoadAllowed).
bool SwitchToScene(const SceneEntry& entry, std::unique_ptr<GameObject> tree, LoadSceneMode mode);

/// Unloads one loaded scene (OnDisable, OnDestroy of its objects); `name` names the scene asked
/// for. False, with one error logged, inside another switch or when the unload is not allowed
/// (see CheckUnloadAllowed).
bool UnloadLoadedScene(Scene* scene, std::string_view name);

/// An additive load of a scene already loaded is refused with one error logged.
bool CheckLoadAllowed(const SceneEntry& entry, LoadSceneMode mode);
/// The persistent scene, a scene not loaded (null) and the only loaded scene cannot be unloaded;
/// `what` names the scene asked for in the error.
bool CheckUnloadAllowed(const Scene* scene, std::string_view what);

/// The loaded scene of that name, or nullptr.
Scene* FindLoadedScene(std::string_view name);

/// Inside a switch or unload logs one error (`what` is "load" or "unload") and gives true.
bool RefuseInsideSwitch(std::string_view what, std::string_view name);

/// True while a switch or unload runs callbacks (OnDisable/OnDestroy of old objects,
/// Awake/OnEnable of new ones, sceneLoaded listeners).
bool IsSwitchingScene();

}  // namespace engine
