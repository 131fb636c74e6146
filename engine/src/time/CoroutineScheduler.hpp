#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/time/Routine.hpp"

namespace engine {

/// Keeps every started routine with its owner and resumes them in the frame's coroutine phase.
class CoroutineScheduler {
public:
  static CoroutineScheduler& Get();

  Coroutine Start(Component& owner, Routine routine);
  void Stop(Component& owner, Coroutine coroutine);
  void StopAll(Component& owner);
  /// Resumes every routine whose wait is over (those started during this pass wait for the next).
  void ResumeDue();
  void Reset();
  std::size_t runningCount() const;

private:
  struct Entry {
    std::uint64_t id;
    Component* owner;
    LifeHandle ownerLife;
    Routine::Handle handle;
    long readyFrame = 0;  // NextFrame: resume from this frame on
    double deadline = 0.0;
    bool resuming = false;
    bool finished = false;  // handle destroyed, entry to be dropped
    bool cancelled = false; // stop asked while it was running
  };

  /// Runs the routine until it waits or ends; returns false when it ended.
  bool Resume(Entry& entry);
  void Arm(Entry& entry);
  void Finish(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
