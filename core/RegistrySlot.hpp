#pragma once
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Object.hpp"

namespace menagerie {

class KLBehaviour;

/// One well-known singleton of the KLBehaviour registry. The slot does not own its object; it
/// reads as empty once that object is destroyed. Which component type fills it is bound by the
/// folder that defines the type (its Register...Components function), so the registry in core
/// needs no knowledge of the layers above it.
class RegistrySlot {
public:
  /// The first component of the slot's type on `root` or below it, inactive objects included.
  using Finder = KLBehaviour* (*)(const engine::GameObject& root);

  KLBehaviour* get() const { return ref_.get(); }
  bool empty() const { return get() == nullptr; }
  /// The object as `T`, or null when empty or of another type.
  template <class T>
  T* As() const { return dynamic_cast<T*>(get()); }

  /// Makes `T` the type the creation-step scan looks for.
  template <class T>
  void Bind() {
    finder_ = [](const engine::GameObject& root) -> KLBehaviour* {
      return root.GetComponentInChildren<T>(true);
    };
  }
  Finder finder() const { return finder_; }
  void SetFinder(Finder finder) { finder_ = finder; }

private:
  friend class KLBehaviour;
  /// Fills the slot from `root`'s tree when it is empty and a type is bound.
  void FillFrom(const engine::GameObject& root);

  engine::Ref<KLBehaviour> ref_;
  Finder finder_ = nullptr;
};

}  // namespace menagerie
