#pragma once
#include <memory>

#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/Object.hpp"
#include "engine/tween/Tween.hpp"
#include "tween/TweenTrack.hpp"

namespace engine {

/// Checks the input every tween shares and hands the tween to the module. `what` names the
/// calling function in error messages; `target` may be nullptr for a tween without one.
Tween MakeTween(const char* what, const Object* target, std::unique_ptr<TweenTrack> track,
                float duration);

/// Logs an error naming `what` and returns false when `end` is not finite.
template <class V>
bool CheckEndValue(const char* what, const V& end) {
  if (Finite(end)) return true;
  Debug::LogError("{}: the end value has a component that is not a finite number; no tween made",
                  what);
  return false;
}

}  // namespace engine
