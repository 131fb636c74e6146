#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/time/Routine.hpp"

namespace engine {

/// Keeps every started routine with its owner and resumes them in the frame's coroutine phase.
/// Routines live in slots named by index and generation; each owner's routines form a list
/// through their slots, so stopping them costs what that owner runs, not what everyone runs.
class CoroutineScheduler {
public:
  static CoroutineScheduler& Get();

  Coroutine Start(Component& owner, Routine routine);
  void Stop(Component& owner, Coroutine coroutine);
  void StopAll(Component& owner);
  /// Resumes every routine whose wait is over (those started during this pass wait for the next).
  void ResumeDue();
  void Reset();
  std::size_t runningCount() const { return running_; }

private:
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  struct Slot {
    std::uint32_t generation = 1;
    bool live = false;
    bool resuming = false;
    bool cancelled = false;  // stop asked while it was running
    Ref<Component> owner;
    std::uintptr_t ownerKey = 0;  // the owner's address as a map key, still valid once it is gone
    Routine::Handle root;  // the started routine; owns the routines it awaits
    Routine::Handle leaf;  // the innermost awaited routine, the one that waits
    long readyFrame = 0;   // no resumption before this frame
    double deadline = 0.0;
    std::uint32_t previousOfOwner = kNoSlot;
    std::uint32_t nextOfOwner = kNoSlot;
  };
  // The resumption order is the start order; a slot freed and reused meanwhile is told apart by
  // its generation.
  struct Queued {
    std::uint32_t slot;
    std::uint32_t generation;
  };

  std::uint32_t Allocate(Component& owner, Routine::Handle handle);
  void Link(std::uint32_t slot);
  void Unlink(std::uint32_t slot);
  /// Runs the routine's step under the callback guard (when `whenDue`, only if its wait is over)
  /// and ends it if it ended, was stopped or faulted.
  void Run(std::uint32_t slot, bool whenDue);
  /// Resumes the innermost routine, walking into awaited routines and back out of ended ones,
  /// until one waits (true) or the whole routine ends (false).
  bool Advance(std::uint32_t slot);
  void Arm(Slot& slot);
  bool Due(const Slot& slot) const;
  void Finish(std::uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<Queued> order_;
  std::unordered_map<std::uintptr_t, std::uint32_t> firstOfOwner_;
  std::size_t running_ = 0;
};

}  // namespace engine
