#pragma once
#include <cmath>
#include <memory>
#include <type_traits>

#include "engine/core/Debug.hpp"
#include "engine/scene/Object.hpp"
#include "engine/tween/Tween.hpp"
#include "tween/TweenTrack.hpp"

namespace engine {

/// Checks the input every tween shares and hands the tween to the module. `what` names the
/// calling function in error messages; `target` may be nullptr for a tween without one.
Tween MakeTween(const char* what, const Object* target, std::unique_ptr<TweenTrack> track,
                float duration);

/// True when every component of a float, glm vector or quaternion is finite.
template <class V>
bool IsFinite(const V& value) {
  if constexpr (std::is_floating_point_v<V>) {
    return std::isfinite(value);
  } else {
    for (int i = 0; i < V::length(); ++i)
      if (!std::isfinite(value[i])) return false;
    return true;
  }
}

/// Logs an error naming `what` and returns false when `end` is not finite.
template <class V>
bool CheckEndValue(const char* what, const V& end) {
  if (IsFinite(end)) return true;
  Debug::LogError("{}: the end value has a component that is not a finite number; no tween made",
                  what);
  return false;
}

}  // namespace engine
