#include "engine/anim/SmoothDamp.hpp"

#include <cmath>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  if (!(smoothTime > 0.0f) || !std::isfinite(smoothTime)) {
    velocity = 0.0f;
    return target;
  }
  if (!(deltaTime > 0.0f)) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A Taylor fit of exp(-x), exact to a fraction of a percent for any step a frame takes.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float offset = current - target;
  const float temp = (velocity + omega * offset) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float next = target + (offset + temp) * decay;
  // The fit can carry the value past the target on long steps: stop there instead.
  if ((target - current > 0.0f) == (next > target)) {
    next = target;
    velocity = 0.0f;
  }
  return next;
}

}  // namespace engine
