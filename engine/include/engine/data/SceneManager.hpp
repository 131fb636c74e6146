#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/AsyncOperation.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/GameObject.hpp"  // Scene.hpp needs GameObject complete
#include "engine/scene/Scene.hpp"

namespace engine {

/// Loads the scenes listed in the catalogue (`<root>/catalogue.json`, `{"scenes": ["Main", ...]}`
/// in build-index order; each scene is `<root>/<Name>.json`, see SceneFile.hpp).
///
/// A load replaces every loaded scene: the whole file is read and built dormant first, then the
/// old scenes are unloaded (OnDisable and OnDestroy of their objects run), the new scene becomes
/// active and its objects are woken root by root, all roots being in place before the first Awake.
/// Objects marked with GameObject::DontDestroyOnLoad stay in the persistent scene. A refused file
/// or an unknown scene logs one error and keeps the current scene untouched.
class SceneManager {
public:
  /// Loads at once; false (current scene kept) when refused. Not allowed from a callback that a
  /// scene switch itself runs (Awake, OnEnable, OnDisable, OnDestroy): use LoadSceneAsync there.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);

  /// Queues a load: the file is read and built at the start of the next frame and the scene
  /// switched at the start of the frame after, never inside this call. An unknown scene gives an
  /// operation that is already done and failed.
  static AsyncOperation LoadSceneAsync(std::string_view name);
  static AsyncOperation LoadSceneAsync(int buildIndex);

  /// The scene new objects go to (name and build index of the last loaded catalogue scene).
  static Scene& GetActiveScene() { return Scene::Active(); }
  /// Loaded scenes, the persistent one excluded.
  static int sceneCount();
  /// Scenes listed in the catalogue (0 when it cannot be read, with an error logged).
  static int sceneCountInBuildSettings();
  /// Names of the catalogue's scenes in build-index order (empty when it cannot be read, with an
  /// error logged).
  static std::vector<std::string> sceneNamesInBuildSettings();

  /// Raised after a scene has been loaded and its objects woken. Listeners are dropped by
  /// Application::Reset.
  static Event<Scene&>& sceneLoaded();

  /// Points the scenes folder elsewhere (tests) until Application::Reset restores the default,
  /// the data folder's Scenes/ (DataFolder.hpp).
  static void SetRoot(std::filesystem::path folder);
  static std::filesystem::path root();
};

}  // namespace engine
