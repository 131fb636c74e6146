/*
 * Runs coroutines on behalf of components. Start runs a routine up to its first wait, Arm records
 * when it is due, and ResumeDue continues those that are due. Each entry owns its coroutine frame
 * until Finish destroys it; finished entries stay in the list until Compact, so stopping a routine
 * never shifts a loop in progress.
 */
#include "time/CoroutineScheduler.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {
namespace {
// Frame times are sums of float steps; a wait of exactly N frames must not slip by one.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

CoroutineScheduler& CoroutineScheduler::Get() {
  static CoroutineScheduler scheduler;
  return scheduler;
}

Coroutine CoroutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  // Release hands the frame to this method, so the rejection below has to destroy it.
  if (!handle) return {};
  if (!owner.gameObject().activeInHierarchy() || !owner.IsAlive()) {
    Debug::LogError("Coroutine couldn't be started because the game object '{}' is inactive",
                    owner.gameObject().name());
    handle.destroy();
    return {};
  }
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->ownerLife = owner.life();
  entry->handle = handle;
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // Copied before the first step, which may already finish the routine. The entry is allocated on
  // its own, so e stays valid when a nested Start grows entries_.
  const Coroutine id{e.id};
  Lifecycle::CallbackScope scope;
  Resume(e);
  return id;
}

// A running coroutine must not be destroyed. While resuming is set, Stop and StopAll only set
// cancelled, and the frame is destroyed here once control is back.
bool CoroutineScheduler::Resume(Entry& e) {
  e.resuming = true;
  e.handle.resume();
  e.resuming = false;
  if (e.cancelled || e.handle.done()) {
    Finish(e);
    return false;
  }
  Arm(e);
  return true;
}

// The wait counts from now: NextFrame armed in frame 10 is ready in 11, and 0.5 game seconds armed
// at 2.0 are due at 2.5. Until has no deadline and is polled by ResumeDue.
void CoroutineScheduler::Arm(Entry& e) {
  const RoutineWait& w = e.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame: e.readyFrame = Time::frameCount() + 1; break;
    case RoutineWait::Kind::GameSeconds: e.deadline = Time::time() + w.seconds; break;
    case RoutineWait::Kind::RealSeconds: e.deadline = Time::unscaledTime() + w.seconds; break;
    case RoutineWait::Kind::Until: break;
  }
}

void CoroutineScheduler::Finish(Entry& e) {
  if (e.finished) return;
  e.finished = true;
  if (e.handle) e.handle.destroy();
  e.handle = {};
}

void CoroutineScheduler::Stop(Component& owner, Coroutine coroutine) {
  for (auto& e : entries_) {
    // Both id and owner must match, so a component cannot stop another one's routine.
    if (e->finished || e->id != coroutine.id || e->owner != &owner) continue;
    if (e->resuming) e->cancelled = true;
    else Finish(*e);
  }
}

void CoroutineScheduler::StopAll(Component& owner) {
  for (auto& e : entries_) {
    if (e->finished || e->owner != &owner) continue;
    if (e->resuming) e->cancelled = true;
    else Finish(*e);
  }
}

void CoroutineScheduler::ResumeDue() {
  Lifecycle::CallbackScope scope;
  // Routines started during this pass have already taken their first step and wait for the next
  // pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.finished) continue;
    // Once the owner is dead, its routine is dropped without being resumed.
    if (!e.ownerLife.alive()) {
      Finish(e);
      continue;
    }
    const RoutineWait& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame: due = Time::frameCount() >= e.readyFrame; break;
      case RoutineWait::Kind::GameSeconds: due = Time::time() + kTimeEpsilon >= e.deadline; break;
      case RoutineWait::Kind::RealSeconds: due = Time::unscaledTime() + kTimeEpsilon >= e.deadline; break;
      // An empty predicate counts as fulfilled.
      case RoutineWait::Kind::Until: due = !w.until || w.until(); break;
    }
    // The predicate may have stopped this routine.
    if (due && !e.finished) Resume(e);
  }
  // Only after the loop, since erasing would shift the indices it uses.
  Compact();
}

void CoroutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

void CoroutineScheduler::Reset() {
  for (auto& e : entries_) Finish(*e);
  entries_.clear();
}

std::size_t CoroutineScheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const auto& e) { return !e->finished; }));
}

// The action is taken by value, so it lives in the coroutine frame and outlasts the wait.
Routine DelayedCall(float seconds, bool realtime, std::function<void()> action) {
  if (realtime) co_await WaitForSecondsRealtime(seconds);
  else co_await WaitForSeconds(seconds);
  if (action) action();
}

}  // namespace engine
