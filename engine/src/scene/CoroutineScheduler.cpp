/*
 * Starts, resumes and ends routines on behalf of components. Start puts a routine in a slot and
 * runs it at once to its first wait; the frame's pass then tests the waits in start order and
 * steps those that are due. Both go through Run, which calls user code under the callback guard
 * and afterwards frees the slot unless the routine waits again. Since user code may start or stop
 * routines at nearly any point, slots are addressed by index, and a generation number tells a
 * reused slot from its former tenant.
 */
#include "scene/CoroutineScheduler.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "scene/CallbackGuard.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {
namespace {
// Frame times are sums of float steps; a wait of exactly N frames must not slip by one.
constexpr double kTimeEpsilon = 1e-6;

std::uintptr_t KeyOf(const Component& owner) { return reinterpret_cast<std::uintptr_t>(&owner); }

Coroutine IdOf(std::uint32_t slot, std::uint32_t generation) {
  // The slot is stored plus one, so a real id is never 0. Slot 2 in generation 1 gives
  // 0x100000003.
  return {(static_cast<std::uint64_t>(generation) << 32) | (static_cast<std::uint64_t>(slot) + 1)};
}
}  // namespace

CoroutineScheduler& CoroutineScheduler::Get() {
  static CoroutineScheduler scheduler;
  return scheduler;
}

Coroutine CoroutineScheduler::Start(Component& owner, Routine routine) {
  // From here the handle is ours: each path must destroy it or place it in a slot.
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (!owner.gameObject().activeInHierarchy() || !owner.IsAlive()) {
    Debug::LogError("Coroutine couldn't be started because the game object '{}' is inactive",
                    owner.gameObject().name());
    handle.destroy();
    return {};
  }
  const std::uint32_t slot = Allocate(owner, handle);
  const Coroutine id = IdOf(slot, slots_[slot].generation);
  Lifecycle::CallbackScope scope;
  Run(slot, false);
  // The routine may have ended already; Stop then rejects this id by its generation.
  return id;
}

std::uint32_t CoroutineScheduler::Allocate(Component& owner, Routine::Handle handle) {
  if (free_.empty()) {
    // A new slot passes through the free list too, so both cases continue with the same pop.
    free_.push_back(static_cast<std::uint32_t>(slots_.size()));
    slots_.emplace_back();
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  Slot& s = slots_[index];
  s.live = true;
  s.owner = &owner;
  s.ownerKey = KeyOf(owner);
  s.root = s.leaf = handle;
  Link(index);
  order_.push_back({index, s.generation});
  ++running_;
  return index;
}

void CoroutineScheduler::Link(std::uint32_t index) {
  Slot& s = slots_[index];
  // The new slot becomes the head of its owner's list, and the former head, if there was one,
  // comes second.
  auto [head, first] = firstOfOwner_.try_emplace(s.ownerKey, index);
  s.previousOfOwner = kNoSlot;
  s.nextOfOwner = first ? kNoSlot : std::exchange(head->second, index);
  if (s.nextOfOwner != kNoSlot) slots_[s.nextOfOwner].previousOfOwner = index;
}

void CoroutineScheduler::Unlink(std::uint32_t index) {
  Slot& s = slots_[index];
  if (s.nextOfOwner != kNoSlot) slots_[s.nextOfOwner].previousOfOwner = s.previousOfOwner;
  // No previous slot means this was the head: the map moves on to the next one, or drops the owner
  // when the list is empty.
  if (s.previousOfOwner != kNoSlot) slots_[s.previousOfOwner].nextOfOwner = s.nextOfOwner;
  else if (s.nextOfOwner != kNoSlot) firstOfOwner_[s.ownerKey] = s.nextOfOwner;
  else firstOfOwner_.erase(s.ownerKey);
  s.previousOfOwner = s.nextOfOwner = kNoSlot;
}

void CoroutineScheduler::Run(std::uint32_t index, bool whenDue) {
  bool waiting = false;
  slots_[index].resuming = true;
  // Settles the slot however the step ends, an exception that is no stale reference included.
  // Indices, not references: the step may start routines and so move the slots.
  struct Settle {
    CoroutineScheduler& scheduler;
    std::uint32_t index;
    // A reference, so the destructor sees the value set by the step. It stays false when the step
    // throws, which ends the routine.
    const bool& waiting;
    ~Settle() {
      Slot& s = scheduler.slots_[index];
      s.resuming = false;
      if (!waiting || s.cancelled) scheduler.Finish(index);
    }
  } settle{*this, index, waiting};
  CallbackGuard::Run(slots_[index].owner.get(), [&] {
    // Due may call the user's predicate, so it has to run inside the guard as well.
    if (whenDue && !Due(slots_[index])) {
      waiting = true;
      return;
    }
    // A wait's predicate may have stopped the routine.
    if (!slots_[index].cancelled) waiting = Advance(index);
  });
}

bool CoroutineScheduler::Advance(std::uint32_t index) {
  Routine::Handle leaf = slots_[index].leaf;
  while (true) {
    leaf.resume();
    // A routine that stopped itself during the step arms no wait; Settle destroys its frames.
    if (slots_[index].cancelled) return false;
    Routine::promise_type& step = leaf.promise();
    if (!leaf.done()) {
      if (step.child) {  // it awaits a routine, which runs at once up to its first wait
        leaf = step.child;
        continue;
      }
      Slot& s = slots_[index];
      s.leaf = leaf;
      Arm(s);
      return true;
    }
    // A fault ends the whole routine, the routines awaiting this one included.
    if (step.fault) std::rethrow_exception(step.fault);
    if (leaf == slots_[index].root) return false;
    const Routine::Handle caller = step.parent;
    // Cleared before the frame is destroyed, or the caller's next wait would look like it still
    // awaits that child.
    caller.promise().child = {};
    leaf.destroy();
    leaf = caller;
  }
}

void CoroutineScheduler::Arm(Slot& s) {
  const RoutineWait& w = s.leaf.promise().wait;
  // A timed wait of 0 seconds armed in frame 10 is therefore not due before frame 11.
  s.readyFrame = Time::frameCount() + 1;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame: break;
    case RoutineWait::Kind::GameSeconds: s.deadline = Time::time() + w.seconds; break;
    case RoutineWait::Kind::RealSeconds: s.deadline = Time::unscaledTime() + w.seconds; break;
    case RoutineWait::Kind::Until: break;
  }
}

bool CoroutineScheduler::Due(const Slot& s) const {
  const RoutineWait& w = s.leaf.promise().wait;
  const bool nextFrame = Time::frameCount() >= s.readyFrame;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame: return nextFrame;
    case RoutineWait::Kind::GameSeconds: return nextFrame && Time::time() + kTimeEpsilon >= s.deadline;
    case RoutineWait::Kind::RealSeconds: return nextFrame && Time::unscaledTime() + kTimeEpsilon >= s.deadline;
    // An Until wait ignores readyFrame, and an empty predicate counts as true. The predicate may
    // move the slots, but w lives in the coroutine's frame and stays valid.
    case RoutineWait::Kind::Until: return !w.until || w.until();
  }
  return true;
}

void CoroutineScheduler::Finish(std::uint32_t index) {
  Slot& s = slots_[index];
  // Makes a repeated call harmless and lets Reset pass over free slots.
  if (!s.live) return;
  Routine::Handle root = s.root;
  Unlink(index);
  // Survives the clearing below, so old ids and queue entries no longer match this slot.
  const std::uint32_t generation = s.generation + 1;
  s = Slot{};
  s.generation = generation;
  free_.push_back(index);
  --running_;
  // Last: the frames' destructors run user code, which may start or stop routines.
  root.destroy();
}

void CoroutineScheduler::Stop(Component& owner, Coroutine coroutine) {
  // The low half is the slot plus one and the high half the generation. Foreign, ended and empty
  // ids are ignored.
  const std::uint64_t low = coroutine.id & 0xffffffffu;
  if (low == 0 || low > slots_.size()) return;
  const auto index = static_cast<std::uint32_t>(low - 1);
  Slot& s = slots_[index];
  if (!s.live || s.generation != (coroutine.id >> 32) || s.ownerKey != KeyOf(owner)) return;
  // A running frame cannot be destroyed under itself; Settle ends it once the step returns.
  if (s.resuming) s.cancelled = true;
  else Finish(index);
}

void CoroutineScheduler::StopAll(Component& owner) {
  // From the head again after each stop: the ended frames' destructors may stop others.
  while (true) {
    const auto head = firstOfOwner_.find(KeyOf(owner));
    if (head == firstOfOwner_.end()) return;
    std::uint32_t index = head->second;
    // A routine on the call stack cannot be destroyed now; it ends when its step returns.
    while (index != kNoSlot && slots_[index].resuming) {
      slots_[index].cancelled = true;
      index = slots_[index].nextOfOwner;
    }
    if (index == kNoSlot) return;
    Finish(index);
  }
}

void CoroutineScheduler::ResumeDue() {
  Lifecycle::CallbackScope scope;
  // Fixed up front, so routines queued during the pass are not stepped twice in it.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied, because a routine started by a step may make the queue reallocate.
    const Queued q = order_[i];
    const Slot& s = slots_[q.slot];
    if (!s.live || s.generation != q.generation || s.resuming) continue;
    // The owner is gone, so the routine is destroyed without another step.
    if (!s.owner) Finish(q.slot);
    else Run(q.slot, true);
  }
  // Done after the loop, so positions stay stable while it runs. Start order is preserved.
  std::erase_if(order_, [this](const Queued& q) {
    const Slot& s = slots_[q.slot];
    return !s.live || s.generation != q.generation;
  });
}

void CoroutineScheduler::Reset() {
  // The slots stay with raised generations, so ids from before the reset remain invalid.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) Finish(i);
  order_.clear();
  firstOfOwner_.clear();
}

}  // namespace engine
