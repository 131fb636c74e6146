#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;        ///< duration asked for; the scheduler turns it into a deadline
  std::function<bool()> until;  ///< for Kind::Until
};

/// A stepwise sequence written as a C++20 coroutine, e.g.
///   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
/// A routine does nothing until handed to Component::StartCoroutine, which runs it at once up to
/// its first wait and then resumes it once per frame, after Update, when its wait is over. It is
/// owned by the component that started it and ends with it: destroyed or deactivated owner,
/// StopCoroutine or StopAllCoroutines. Move-only.
class Routine {
public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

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
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's coroutine phase.
inline detail::RoutineAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
/// Resumes once `seconds` of game time have passed; stands still while the time scale is 0.
inline detail::RoutineAwaiter WaitForSeconds(float seconds) {
  return {{RoutineWait::Kind::GameSeconds, seconds, {}}};
}
/// Resumes once `seconds` of unscaled (real) time have passed, whatever the time scale.
inline detail::RoutineAwaiter WaitForSecondsRealtime(float seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
/// Resumes in the first coroutine phase in which `predicate` returns true (checked once a frame).
inline detail::RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{RoutineWait::Kind::Until, 0.0, std::move(predicate)}};
}

/// Identifies a started routine for StopCoroutine; 0 is none.
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// A routine that waits `seconds` (game or real time) and then calls `action`.
Routine DelayedCall(float seconds, bool realtime, std::function<void()> action);

}  // namespace engine
