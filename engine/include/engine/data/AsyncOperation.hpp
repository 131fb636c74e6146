#pragma once
#include <memory>

namespace engine {

class DataModule;
class SceneManager;

/// Progress of a background scene load. A copyable handle: every copy sees the same state, which
/// lives as long as the last copy.
class AsyncOperation {
public:
  /// True once the load has finished, successfully or not.
  bool isDone() const { return state_->done; }
  /// 0 when asked, 0.9 once the file is read and built, 1 when the new scene is active.
  float progress() const { return state_->progress; }
  /// True when the load was refused (unknown scene, refused file, engine reset meanwhile); the
  /// current scene was kept.
  bool failed() const { return state_->failed; }

private:
  friend class DataModule;
  friend class SceneManager;
  struct State {
    bool done = false;
    bool failed = false;
    float progress = 0.0f;
  };
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace engine
