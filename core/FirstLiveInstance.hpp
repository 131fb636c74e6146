#pragma once
#include <algorithm>
#include <vector>

#include "engine/scene/Object.hpp"

namespace menagerie {

/// The instances of a service that have joined, oldest first; the oldest one still alive serves.
/// Every scene may carry its own copy of a service: the copy kept across scene loads joined
/// first and keeps serving while later copies come and go.
template <class T>
class FirstLiveInstance {
public:
  void Join(T& instance) {
    DropDead();
    instances_.emplace_back(&instance);
  }
  void Leave(const T& instance) {
    std::erase_if(instances_, [&instance](const engine::Ref<T>& r) { return r.get() == &instance || !r; });
  }
  /// The serving instance, or nullptr when none is alive.
  T* Get() {
    DropDead();
    return instances_.empty() ? nullptr : instances_.front().get();
  }

private:
  void DropDead() {
    std::erase_if(instances_, [](const engine::Ref<T>& r) { return !r; });
  }

  std::vector<engine::Ref<T>> instances_;
};

}  // namespace menagerie
