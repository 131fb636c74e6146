#pragma once
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/SceneBuild.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/data/AsyncOperation.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

/// The data area's state that lives until Application::Reset: folder overrides, the
/// scene-loaded event, the scene changes asked for inside a frame, which it carries out at the
/// frame's end, and the queued background loads and unloads, which it carries out at frame starts.
class DataModule final : public EngineModule {
public:
  /// The module, made and registered on first use.
  static DataModule& Get();

  /// Scene switches come before input and UI so a frame never mixes two scenes. One asked for
  /// inside a frame comes once the frame is drawn: a scene is first drawn after its Starts, which
  /// wait for its first frame (menus a Start hides would otherwise show for a frame).
  ModuleOrder order() const override { return ModuleOrder::Data; }
  void BeginFrame() override;
  void AfterDraw() override;
  void Shutdown() override;

  /// A load built at once: switched in now outside a frame, else at the frame's end. False when
  /// refused now.
  bool LoadNow(const SceneEntry& entry, LoadSceneMode mode);
  /// An unload: now outside a frame, else at the frame's end. False when refused now.
  bool UnloadNow(Scene& scene);
  AsyncOperation QueueLoad(SceneEntry entry, LoadSceneMode mode);
  AsyncOperation QueueUnload(std::string sceneName);
  /// An operation that is already done and failed (an unknown scene).
  static AsyncOperation FailedOperation();

  std::filesystem::path dataRoot;       ///< empty: the default folder
  std::filesystem::path resourcesRoot;  ///< empty: the data folder's
  std::filesystem::path scenesRoot;     ///< empty: the data folder's
  Event<Scene&> sceneLoaded;
  int asyncObjectsPerFrame = SceneManager::kDefaultAsyncObjectsPerFrame;

private:
  /// A load, or an unload of the loaded scene named `entry.name`.
  struct Request {
    SceneEntry entry;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    std::unique_ptr<SceneBuild> build;  ///< a background load still building
    std::unique_ptr<GameObject> tree;  ///< a load built and waiting for its switch
    std::shared_ptr<AsyncOperation::State> state;  ///< null for a request made inside a frame
  };
  /// Carries out a built load or an unload; false when refused.
  static bool CarryOut(Request& request);
  void AdvanceQueue();

  std::deque<Request> queued_;   // background requests, front first
  std::vector<Request> atFrameEnd_;
};

}  // namespace engine
