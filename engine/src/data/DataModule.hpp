#pragma once
#include <deque>
#include <filesystem>
#include <memory>

#include "data/SceneCatalogue.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/data/AsyncOperation.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

/// The data area's state that lives until Application::Reset: folder overrides, the
/// scene-loaded event and queued background loads, which it carries out at frame starts.
class DataModule final : public EngineModule {
public:
  /// The module, made and registered on first use.
  static DataModule& Get();

  /// Scene switches come before input and UI so a frame never mixes two scenes.
  ModuleOrder order() const override { return ModuleOrder::Data; }
  void BeginFrame() override;
  void Shutdown() override;

  AsyncOperation Queue(SceneEntry entry);
  /// An operation that is already done and failed (an unknown scene).
  static AsyncOperation FailedOperation();

  std::filesystem::path dataRoot;       ///< empty: the default folder
  std::filesystem::path resourcesRoot;  ///< empty: the data folder's
  std::filesystem::path scenesRoot;     ///< empty: the data folder's
  Event<Scene&> sceneLoaded;

private:
  struct PendingLoad {
    SceneEntry entry;
    std::shared_ptr<AsyncOperation::State> state;
    std::unique_ptr<GameObject> tree;  ///< built, waiting for the next frame start
  };
  std::deque<PendingLoad> pending_;
};

}  // namespace engine
