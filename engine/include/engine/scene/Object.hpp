#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// Flag that outlives an engine object so references can tell it is gone. Counted by hand
/// (one main thread): cheaper than a shared pointer and half its size.
struct Life {
  std::uint32_t refs = 1;
  bool alive = true;

  /// Gives up one count; the last one frees the flag.
  static void Drop(Life* life) {
    if (--life->refs == 0) Free(life);
  }

private:
  // Out of line: freeing is rare, and where GCC 12 sees the delete inlined next to a second
  // handle's release on the same flag it cannot tell the count kept the flag alive, and warns of
  // a use after free that cannot happen.
  [[gnu::noinline]] static void Free(Life* life) { delete life; }
};

/// Counted handle on a Life; what references and callbacks keep to check an object is alive.
class LifeHandle {
public:
  LifeHandle() = default;
  explicit LifeHandle(Life* life) : life_(life) {
    if (life_) ++life_->refs;
  }
  LifeHandle(const LifeHandle& o) : LifeHandle(o.life_) {}
  LifeHandle(LifeHandle&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
  LifeHandle& operator=(LifeHandle o) noexcept {
    std::swap(life_, o.life_);
    return *this;
  }
  ~LifeHandle() { Release(); }

  /// False when empty or when the object is gone.
  bool alive() const { return life_ && life_->alive; }
  explicit operator bool() const { return life_ != nullptr; }

private:
  void Release() {
    if (life_) Life::Drop(life_);
    life_ = nullptr;
  }
  Life* life_ = nullptr;
};

/// Base of everything a scene owns (game objects and components). Not copyable: a scene object
/// has one owner, its scene (or, for templates, the template's holder).
class Object {
public:
  Object() : life_(new Life) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    life_->alive = false;
    Life::Drop(life_);
  }

  /// False from the moment the object is destroyed, even while its memory still exists.
  bool IsAlive() const { return life_->alive; }
  LifeHandle life() const { return LifeHandle(life_); }

protected:
  void MarkDestroyed() { life_->alive = false; }

private:
  Life* life_;
};

/// Called by a Ref dereference that finds no object (`empty`: the Ref never held one). It throws
/// the engine's stale-reference fault: the engine catches it around every callback it runs, logs
/// one error line naming `type` and the component whose callback it was, and abandons that
/// callback only (a routine step ends its routine); the frame goes on for every other component.
/// With MENAGERIE_ABORT_ON_STALE_REF=1 in the environment it logs and aborts instead, so that a
/// debugger stops at the fault.
[[noreturn]] void ThrowStaleRef(const std::type_info& type, bool empty);

/// Non-owning reference to a scene object. It reads as null once the object is destroyed, so a
/// component may keep one across frames; raw pointers must never be kept past the current frame.
/// Dereferencing a null Ref never touches freed memory: see ThrowStaleRef.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = object->life();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or nullptr when empty or destroyed.
  T* get() const { return life_.alive() ? ptr_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void Reset() { *this = Ref(); }

private:
  T* Checked() const {
    T* p = get();
    if (!p) ThrowStaleRef(typeid(T), !life_);
    return p;
  }

  T* ptr_ = nullptr;
  LifeHandle life_;
};

}  // namespace engine
