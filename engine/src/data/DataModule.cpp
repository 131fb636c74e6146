#include "data/DataModule.hpp"

#include "data/SceneSwitch.hpp"
#include "engine/core/EngineModule.hpp"

namespace engine {

DataModule& DataModule::Get() { return Modules::Obtain<DataModule>(); }

AsyncOperation DataModule::Queue(SceneEntry entry) {
  auto state = std::make_shared<AsyncOperation::State>();
  pending_.push_back({std::move(entry), state, nullptr});
  return AsyncOperation(state);
}

AsyncOperation DataModule::FailedOperation() {
  auto state = std::make_shared<AsyncOperation::State>();
  state->done = true;
  state->failed = true;
  return AsyncOperation(state);
}

void DataModule::BeginFrame() {
  if (pending_.empty()) return;
  // One step per frame: build in one frame, switch in the next.
  if (!pending_.front().tree) {
    PendingLoad& load = pending_.front();
    load.tree = BuildSceneTree(load.entry);
    if (load.tree) {
      load.state->progress = 0.9f;
      return;
    }
    load.state->failed = true;
    load.state->done = true;
    pending_.pop_front();
    return;
  }
  // Taken out of the queue first: the switch runs callbacks that may queue further loads.
  PendingLoad load = std::move(pending_.front());
  pending_.pop_front();
  const bool switched = SwitchToScene(load.entry, std::move(load.tree));
  load.state->failed = !switched;
  load.state->progress = switched ? 1.0f : load.state->progress;
  load.state->done = true;
}

void DataModule::Shutdown() {
  for (PendingLoad& load : pending_) {
    load.state->failed = true;
    load.state->done = true;
  }
  pending_.clear();
}

}  // namespace engine
