#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.hpp"

namespace engine {

namespace detail {
/// Runs one listener under the engine's callback guard, so a stale Ref dereferenced in it ends
/// that listener alone. `listener` is the listener's object; null (a lambda listener) counts the
/// call as part of the callback that raised the event.
void RunListener(const Object* listener, void (*call)(const void*), const void* context);
}  // namespace detail

/// A multicast callback list. Listeners run in the order they were added. Raising works on the
/// list as it stood when the raise began: listeners added meanwhile wait for the next raise,
/// listeners removed meanwhile still run in this one. A listener whose engine object has been
/// destroyed is skipped, and dropped from the list when the next listener is added. A stale Ref
/// dereferenced in a listener ends that listener only (one error line); the others still run.
template <class... Args>
class Event {
public:
  using Token = int;

  /// (object, member function) listener; remove it with the same pair.
  template <class C>
  void AddListener(C* object, void (C::*method)(Args...)) {
    DropDeadListeners();
    Entry e;
    e.object = object;
    e.objectType = std::type_index(typeid(C));
    static_assert(sizeof(method) <= sizeof(e.methodBytes));
    std::memcpy(e.methodBytes, &method, sizeof(method));
    if constexpr (std::is_base_of_v<Object, C>) {
      e.life = object->life();
      e.owner = object;
    }
    e.call = [object, method](Args... args) { (object->*method)(args...); };
    entries_.push_back(std::move(e));
  }

  /// Removes the first listener added with this pair; does nothing when there is none.
  template <class C>
  void RemoveListener(C* object, void (C::*method)(Args...)) {
    unsigned char bytes[sizeof(Entry::methodBytes)] = {};
    std::memcpy(bytes, &method, sizeof(method));
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->object == object && it->objectType == std::type_index(typeid(C)) &&
          std::memcmp(it->methodBytes, bytes, sizeof(bytes)) == 0) {
        entries_.erase(it);
        return;
      }
    }
  }

  /// Lambda listener; the token removes it.
  Token AddListener(std::function<void(Args...)> listener) { return Add(nullptr, std::move(listener)); }
  /// Lambda listener that acts for `owner` (it captures the owner or what the owner holds): it is
  /// skipped once the owner is destroyed, never called on a dead object. The token removes it.
  Token AddListener(const Object& owner, std::function<void(Args...)> listener) {
    return Add(&owner, std::move(listener));
  }
  void RemoveListener(Token token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  std::size_t listenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.life && !e.life.alive()) continue;
      const auto call = [&] { e.call(args...); };
      detail::RunListener(e.owner, &CallErased<decltype(call)>, &call);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

private:
  Token Add(const Object* owner, std::function<void(Args...)> listener) {
    DropDeadListeners();
    const Token token = nextToken_++;
    Entry e;
    e.token = token;
    if (owner) {
      e.life = owner->life();
      e.owner = owner;
    }
    e.call = std::move(listener);
    entries_.push_back(std::move(e));
    return token;
  }
  void DropDeadListeners() {
    std::erase_if(entries_, [](const Entry& e) { return e.life && !e.life.alive(); });
  }
  template <class Call>
  static void CallErased(const void* call) {
    (*static_cast<const Call*>(call))();
  }

  struct Entry {
    Token token = 0;
    const void* object = nullptr;
    const Object* owner = nullptr;  // the listener's engine object, named if it faults
    std::type_index objectType = std::type_index(typeid(void));
    unsigned char methodBytes[2 * sizeof(void*)] = {};
    LifeHandle life;
    std::function<void(Args...)> call;
  };
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
};

}  // namespace engine
