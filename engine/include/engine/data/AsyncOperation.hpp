#pragma once
#include <memory>

#include "engine/scene/Event.hpp"

namespace engine {

class DataModule;
class SceneManager;

/// Progress of a background scene load or unload. A copyable handle: every copy sees the same
/// state, which lives as long as the last copy. Reading it is cheap (a pointer and a field), so it
/// may be polled every frame.
class AsyncOperation {
public:
  /// True once the operation has finished, successfully or not.
  bool isDone() const { return state_->done; }
  /// A load: 0 when asked, rising to 0.9 as the scene's objects are built, 0.9 while activation
  /// is held back, 1 once the new scene is switched in. An unload: 0, then 1 when done. A refused
  /// operation keeps the value it had reached.
  float progress() const { return state_->progress; }
  /// True when the operation was refused (unknown scene, refused file, engine reset meanwhile);
  /// the open scenes were kept.
  bool failed() const { return state_->failed; }

  /// While false, a load that has built its scene waits (progress 0.9, isDone false) instead of
  /// switching it in, and loads queued after it wait too. True by default; setting it back to
  /// true lets the switch happen at the next frame start. Unloads ignore it.
  bool allowSceneActivation() const { return state_->allowActivation; }
  void SetAllowSceneActivation(bool allow) { state_->allowActivation = allow; }

  /// Raised once when the operation finishes (isDone is true by then), successfully or not, with
  /// a handle to it. An operation already done when a listener is added raises nothing more.
  Event<const AsyncOperation&>& completed() const { return state_->completed; }

private:
  friend class DataModule;
  friend class SceneManager;
  struct State {
    bool done = false;
    bool failed = false;
    bool allowActivation = true;
    float progress = 0.0f;
    Event<const AsyncOperation&> completed;
  };
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
  /// Marks the operation done and raises completed.
  static void Finish(const std::shared_ptr<State>& state, bool failed);

  std::shared_ptr<State> state_;
};

}  // namespace engine
