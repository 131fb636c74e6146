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

/// What a load does with the scenes already open.
enum class LoadSceneMode {
  Single,    ///< the new scene replaces every loaded scene and becomes the active one
  Additive,  ///< the new scene joins the loaded ones; the active scene stays as it was
};

/// Loads the scenes listed in the catalogue (`<root>/catalogue.json`, `{"scenes": ["Main", ...]}`
/// in build-index order; each scene is `<root>/<Name>.json`, see SceneFile.hpp).
///
/// A load reads and builds the whole file dormant first (outside any scene, nothing of it runs),
/// then switches it in: in Single mode the old scenes are unloaded (OnDisable and OnDestroy of
/// their objects run) and the new scene becomes active; in Additive mode they stay. The new
/// scene's objects are then woken root by root (Awake, OnEnable), all roots being in place before
/// the first Awake; their Start runs before their first Update. Objects marked with
/// GameObject::DontDestroyOnLoad stay in the persistent scene. A refused file or an unknown scene
/// logs one error and changes nothing of the open scenes.
///
/// When scene changes take effect:
/// - LoadScene and UnloadScene called inside a frame (from Update, a routine, LateUpdate...)
///   take effect at the end of that frame, after LateUpdate and the end-of-frame destruction, in
///   the order asked: the rest of the frame runs in the scenes as they were. Called outside a
///   frame (between Application::Step calls, at start-up) they take effect at once.
/// - LoadSceneAsync and UnloadSceneAsync are carried out at frame starts, never inside the call:
///   a load builds asyncObjectsPerFrame() objects per frame, and switches at the start of the
///   frame after the build is over, once its operation allows activation.
///
/// Loading a scene additively while a scene of that name is loaded is refused, so a name names
/// one loaded scene.
class SceneManager {
public:
  /// Builds the scene at once and switches it in (see above for when); false, with the open
  /// scenes kept, when refused. Not allowed from a callback that a scene switch itself runs
  /// (Awake, OnEnable, OnDisable, OnDestroy, sceneLoaded): use LoadSceneAsync there.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  /// Queues a load carried out across the coming frames (see above). An unknown scene, or an
  /// additive load of a scene already loaded, gives an operation that is already done and failed.
  static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  /// Removes one loaded scene: OnDisable and OnDestroy of its objects run, the other scenes stay.
  /// Unloading the active scene makes the scene loaded last of the others active. Refused (false,
  /// one error logged) for the persistent scene, a scene not loaded and the only loaded scene.
  /// Same timing rules as LoadScene; not allowed from switch callbacks.
  static bool UnloadScene(Scene& scene);
  static bool UnloadScene(std::string_view name);
  /// Queues the unload of the scene of that name for the next frame start (progress 0, then 1).
  /// A refusal known at the call gives an operation already done and failed.
  static AsyncOperation UnloadSceneAsync(Scene& scene);
  static AsyncOperation UnloadSceneAsync(std::string_view name);

  /// The scene new objects go to (Instantiate and GameObject::Create without a parent).
  static Scene& GetActiveScene() { return Scene::Active(); }
  /// Makes a loaded scene the active one; false (with an error) for the persistent scene or a
  /// scene that is not loaded.
  static bool SetActiveScene(Scene& scene);
  /// The loaded scene of that name, or nullptr (the persistent scene is not searched).
  static Scene* GetSceneByName(std::string_view name);
  /// Loaded scenes, the persistent one excluded.
  static int sceneCount();
  /// Scenes listed in the catalogue (0 when it cannot be read, with an error logged).
  static int sceneCountInBuildSettings();
  /// Names of the catalogue's scenes in build-index order (empty when it cannot be read, with an
  /// error logged).
  static std::vector<std::string> sceneNamesInBuildSettings();

  /// Objects an asynchronous load builds per frame (a template placement counts every object it
  /// copies; one object entry is never split). Counted rather than timed so that a load takes the
  /// same frames on every machine and replays stay the same. Default kDefaultAsyncObjectsPerFrame;
  /// a value below 1 is refused with an error. Application::Reset restores the default.
  static void SetAsyncObjectsPerFrame(int objects);
  static int asyncObjectsPerFrame();
  static constexpr int kDefaultAsyncObjectsPerFrame = 200;

  /// Raised after a scene has been loaded and its objects woken. Listeners are dropped by
  /// Application::Reset.
  static Event<Scene&>& sceneLoaded();

  /// Points the scenes folder elsewhere (tests) until Application::Reset restores the default,
  /// the data folder's Scenes/ (DataFolder.hpp).
  static void SetRoot(std::filesystem::path folder);
  static std::filesystem::path root();
};

}  // namespace engine
