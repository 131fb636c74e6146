/*
 * Puts the target and duration checks in one place before a track reaches the module, which owns
 * it from then on.
 */
#include "tween/TweenFactory.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "tween/TweenModule.hpp"

namespace engine {

Tween MakeTween(const char* what, const Object* target, std::unique_ptr<TweenTrack> track,
                float duration) {
  if (target && !target->IsAlive()) {
    Debug::LogError("{}: the target object is already destroyed; no tween made", what);
    return Tween();
  }
  // NaN and -1 both become 0 and the tween is still made, unlike with a dead target.
  if (!std::isfinite(duration) || duration < 0.0f) {
    Debug::LogError("{}: the duration must be a finite number of seconds >= 0, got {}; using 0",
                    what, duration);
    duration = 0.0f;
  }
  return TweenModule::Get().Add(target, std::move(track), duration);
}

}  // namespace engine
