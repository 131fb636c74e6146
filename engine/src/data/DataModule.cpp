/*
 * Carries out scene loads and unloads only between frames or at their edges. Immediate requests
 * act at once outside a frame and otherwise wait in atFrameEnd_ for AfterDraw; background ones
 * wait in queued_, where BeginFrame works on the front one alone, so they finish in the order
 * asked. Both lists end in CarryOut, whose switch functions check again, as the loaded scenes may
 * have changed meanwhile.
 */
#include "data/DataModule.hpp"

#include "data/SceneSwitch.hpp"
#include "engine/core/EngineModule.hpp"
#include "time/TimeState.hpp"

namespace engine {

DataModule& DataModule::Get() { return Modules::Obtain<DataModule>(); }

bool DataModule::LoadNow(const SceneEntry& entry, LoadSceneMode mode) {
  if (RefuseInsideSwitch("load", entry.name) || !CheckLoadAllowed(entry, mode)) return false;
  std::unique_ptr<GameObject> tree = BuildSceneTree(entry);
  if (!tree) return false;
  if (!TimeState::Get().inFrame) return SwitchToScene(entry, std::move(tree), mode);
  // The tree is already built, so a refused file was reported to the caller; only the switch
  // waits.
  atFrameEnd_.push_back({entry, mode, false, nullptr, std::move(tree), nullptr});
  return true;
}

bool DataModule::UnloadNow(Scene& scene) {
  if (!TimeState::Get().inFrame) return UnloadLoadedScene(&scene, scene.name());
  if (RefuseInsideSwitch("unload", scene.name()) || !CheckUnloadAllowed(&scene, scene.name())) return false;
  // Kept by name, not by pointer: CarryOut looks the scene up again, as it may be gone by then.
  atFrameEnd_.push_back({{scene.name(), scene.buildIndex(), {}}, LoadSceneMode::Single, true, nullptr, nullptr, nullptr});
  return true;
}

AsyncOperation DataModule::QueueLoad(SceneEntry entry, LoadSceneMode mode) {
  if (!CheckLoadAllowed(entry, mode)) return FailedOperation();
  auto state = std::make_shared<AsyncOperation::State>();
  // The build copies the entry, which the next line moves into the request.
  auto build = std::make_unique<SceneBuild>(entry);
  queued_.push_back({std::move(entry), mode, false, std::move(build), nullptr, state});
  return AsyncOperation(state);
}

AsyncOperation DataModule::QueueUnload(std::string sceneName) {
  auto state = std::make_shared<AsyncOperation::State>();
  // Not checked here: a refused unload shows as a failed operation when its turn comes.
  queued_.push_back({{std::move(sceneName), -1, {}}, LoadSceneMode::Single, true, nullptr, nullptr, state});
  return AsyncOperation(state);
}

AsyncOperation DataModule::FailedOperation() {
  auto state = std::make_shared<AsyncOperation::State>();
  state->done = true;
  state->failed = true;
  return AsyncOperation(state);
}

bool DataModule::CarryOut(Request& request) {
  if (request.unload) return UnloadLoadedScene(FindLoadedScene(request.entry.name), request.entry.name);
  return SwitchToScene(request.entry, std::move(request.tree), request.mode);
}

void DataModule::BeginFrame() {
  if (queued_.empty()) return;
  // One step per frame: the build steps, then the switch at the frame start after the last one.
  Request& front = queued_.front();
  if (front.build) {
    if (!front.build->Step(asyncObjectsPerFrame)) {
      // Building fills the first 0.9 of the progress: half the entries built reads 0.45.
      front.state->progress = 0.9f * front.build->fraction();
      return;
    }
    front.tree = front.build->TakeTree();
    front.build.reset();
    // A built tree switches in on a later frame at the earliest. A refused build leaves no tree
    // and goes on below to finish as failed.
    if (front.tree) {
      front.state->progress = 0.9f;
      return;
    }
  } else if (!front.unload && !front.state->allowActivation) {
    // Holding this request back also holds back those queued behind it.
    return;
  }
  // Taken out of the queue first: the switch runs callbacks that may queue further requests.
  Request request = std::move(front);
  queued_.pop_front();
  const bool done = request.tree || request.unload ? CarryOut(request) : false;
  AsyncOperation::Finish(request.state, !done);
}

void DataModule::AfterDraw() {
  // Callbacks of these switches cannot ask for more (see RefuseInsideSwitch), so this ends.
  std::vector<Request> requests = std::move(atFrameEnd_);
  atFrameEnd_.clear();
  for (Request& request : requests) CarryOut(request);
}

void DataModule::Shutdown() {
  // Listeners are not called: what they would resume (routines, objects) is already gone.
  for (Request& request : queued_) {
    if (!request.state) continue;
    request.state->failed = true;
    request.state->done = true;
  }
  queued_.clear();
  atFrameEnd_.clear();
}

}  // namespace engine
