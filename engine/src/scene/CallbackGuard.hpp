#pragma once
#include <exception>
#include <typeinfo>
#include <utility>

#include "engine/scene/Object.hpp"
#include "scene/Lifecycle.hpp"

namespace engine {

/// What a Ref dereference that finds no object throws. Only CallbackGuard catches it: the fault
/// ends the callback it happened in and nothing else.
class StaleReference : public std::exception {
public:
  StaleReference(const std::type_info& type, bool empty) : type_(&type), empty_(empty) {}
  const char* what() const noexcept override { return "stale reference dereferenced"; }
  const std::type_info& type() const { return *type_; }
  /// True when the Ref never held an object; false when its object was destroyed.
  bool empty() const { return empty_; }

private:
  const std::type_info* type_;
  bool empty_;
};

/// The one place where engine code runs a user callback (a lifecycle hook, a trigger callback, a
/// routine step, an event listener, a tween callback) so that a stale reference dereferenced in it
/// abandons that callback alone, with one error line naming the referenced type and the caller,
/// and the frame goes on for everyone else. Other exceptions pass through.
class CallbackGuard {
public:
  /// Runs `callback` as a callback of `caller` (a component or game object; null for none).
  /// Returns false when a stale reference ended it.
  template <class Callback>
  static bool Run(const Object* caller, Callback&& callback) {
    // The caller may destroy itself; its memory must outlive the report.
    Lifecycle::CallbackScope keep;
    return RunKept(caller, std::forward<Callback>(callback));
  }

  /// Run, for loops that hold one Lifecycle::CallbackScope around all their calls (the frame
  /// loop's hooks), sparing each call its own.
  template <class Callback>
  static bool RunKept(const Object* caller, Callback&& callback) {
    CallerScope scope(caller);
    try {
      std::forward<Callback>(callback)();
      return true;
    } catch (const StaleReference& fault) {
      Report(fault, caller);
      return false;
    }
  }

  /// Runs `callback` as part of the callback running now (a listener or a tween callback raised
  /// from a component's Update counts as that component's).
  template <class Callback>
  static bool RunForCurrent(Callback&& callback) {
    return Run(current_, std::forward<Callback>(callback));
  }

  /// The object whose callback is running, null outside callbacks. Valid only during that call.
  static const Object* current() { return current_; }

private:
  class CallerScope {
  public:
    explicit CallerScope(const Object* caller) : outer_(std::exchange(current_, caller)) {}
    ~CallerScope() { current_ = outer_; }
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;

  private:
    const Object* outer_;
  };

  static void Report(const StaleReference& fault, const Object* caller);

  static inline const Object* current_ = nullptr;
};

}  // namespace engine
