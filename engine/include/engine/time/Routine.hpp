#pragma once
#include <concepts>
#include "engine/core/StdCompat.hpp"
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Tween;
class AsyncOperation;

/// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;        ///< duration asked for; the scheduler turns it into a deadline
  std::function<bool()> until;  ///< for Kind::Until
};

namespace detail {
struct RoutineAwaiter;
struct ChildRoutineAwaiter;
}  // namespace detail

/// A stepwise sequence written as a C++20 coroutine, e.g.
///   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
/// A routine does nothing until handed to Component::StartCoroutine, which runs it at once up to
/// its first wait and then resumes it once per frame, after Update, when its wait is over. It is
/// owned by the component that started it and ends with it: destroyed or deactivated owner,
/// StopCoroutine or StopAllCoroutines. Move-only.
///
/// Inside a routine one can `co_await`:
/// - the waits below (NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil);
/// - another routine, `co_await Fade()`: the child runs at once up to its first wait, the caller
///   goes on, in the same frame, when the child ends; stopping the caller stops the child;
/// - a `Tween` handle: resumes in the first coroutine phase after the tween completed or was
///   killed (at once when it is no longer active);
/// - an `AsyncOperation`: resumes in the first coroutine phase in which it is done (at once when
///   it already is).
/// A routine step that dereferences a stale Ref ends, with one error line, the routine started by
/// StartCoroutine together with every routine it awaits; other exceptions leave through the frame
/// loop.
class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    Handle child;   ///< the routine this one awaits; owned, destroyed with this frame
    Handle parent;  ///< the routine awaiting this one, if any
    std::exception_ptr fault;  ///< what ended the routine early, for the scheduler to report

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    ~promise_type() {
      if (child) child.destroy();
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { fault = std::current_exception(); }

    // Every awaitable a routine accepts is listed here, so awaiting anything the scheduler cannot
    // resume fails to compile.
    detail::RoutineAwaiter await_transform(detail::RoutineAwaiter awaiter);
    detail::ChildRoutineAwaiter await_transform(Routine&& child);
    template <class T>
      requires std::same_as<std::remove_cvref_t<T>, Tween>
    detail::RoutineAwaiter await_transform(T&& tween);
    template <class T>
      requires std::same_as<std::remove_cvref_t<T>, AsyncOperation>
    detail::RoutineAwaiter await_transform(T&& operation);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands ownership of the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {

struct RoutineAwaiter {
  RoutineWait wait;
  bool ready = false;  // the awaited thing is already over: go on without suspending
  bool await_ready() const noexcept { return ready; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

/// Parks the child in the caller's promise; the scheduler runs it next and resumes the caller
/// once it has ended.
struct ChildRoutineAwaiter {
  Routine::Handle child;
  bool await_ready() const noexcept { return !child; }
  void await_suspend(Routine::Handle caller) {
    child.promise().parent = caller;
    caller.promise().child = child;
  }
  void await_resume() const noexcept {}
};

// Waits that end when `over` turns true, checked once a frame and once right away.
template <class Over>
RoutineAwaiter WaitUntilOver(Over over) {
  const bool ready = over();
  return {{RoutineWait::Kind::Until, 0.0, std::move(over)}, ready};
}

}  // namespace detail

inline detail::RoutineAwaiter Routine::promise_type::await_transform(detail::RoutineAwaiter awaiter) {
  return awaiter;
}
inline detail::ChildRoutineAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return {child.Release()};
}
template <class T>
  requires std::same_as<std::remove_cvref_t<T>, Tween>
detail::RoutineAwaiter Routine::promise_type::await_transform(T&& tween) {
  return detail::WaitUntilOver([t = std::remove_cvref_t<T>(tween)] { return !t.IsActive(); });
}
template <class T>
  requires std::same_as<std::remove_cvref_t<T>, AsyncOperation>
detail::RoutineAwaiter Routine::promise_type::await_transform(T&& operation) {
  return detail::WaitUntilOver([op = std::remove_cvref_t<T>(operation)] { return op.isDone(); });
}

/// Resumes in the next frame's coroutine phase.
inline detail::RoutineAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
/// Resumes once `seconds` of game time have passed, and never before the next frame (so 0 or
/// less waits one frame); stands still while the time scale is 0.
inline detail::RoutineAwaiter WaitForSeconds(float seconds) {
  return {{RoutineWait::Kind::GameSeconds, seconds, {}}};
}
/// Resumes once `seconds` of unscaled (real) time have passed, whatever the time scale, and never
/// before the next frame.
inline detail::RoutineAwaiter WaitForSecondsRealtime(float seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
/// Resumes in the first coroutine phase in which `predicate` returns true (checked once a frame).
inline detail::RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{RoutineWait::Kind::Until, 0.0, std::move(predicate)}};
}

/// Identifies a started routine for StopCoroutine: a slot of the scheduler and the generation of
/// that slot, so the id of an ended routine never stops a later one. 0 is none.
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// A routine that waits `seconds` (game or real time) and then calls `action`.
Routine DelayedCall(float seconds, bool realtime, std::function<void()> action);

}  // namespace engine
