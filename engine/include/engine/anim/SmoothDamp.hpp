#pragma once

namespace engine {

/// Moves `current` towards `target` as a critically damped spring that takes about `smoothTime`
/// seconds to get there, without overshooting. `velocity` (units per second) is the spring's
/// state: keep one per smoothed value and pass it back on every call. `deltaTime` in seconds.
/// A `smoothTime` of 0 or less jumps to `target` and zeroes `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
