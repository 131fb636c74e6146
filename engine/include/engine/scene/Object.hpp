#pragma once
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// Shared flag that outlives an engine object so references can tell it is gone.
struct Life {
  bool alive = true;
};

/// Base of everything a scene owns (game objects and components). Not copyable: a scene object
/// has one owner, its scene (or, for templates, the template's holder).
class Object {
public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  /// False from the moment the object is destroyed, even while its memory still exists.
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

protected:
  void MarkDestroyed() { life_->alive = false; }

private:
  std::shared_ptr<Life> life_;
};

[[noreturn]] void AbortNullRef(const char* typeName);

/// Non-owning reference to a scene object. It reads as null once the object is destroyed, so a
/// component may keep one across frames; raw pointers must never be kept past the current frame.
/// Dereferencing a null Ref stops the program with a message instead of touching freed memory.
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
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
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
    if (!p) AbortNullRef(typeid(T).name());
    return p;
  }

  T* ptr_ = nullptr;
  std::shared_ptr<const Life> life_;
};

}  // namespace engine
