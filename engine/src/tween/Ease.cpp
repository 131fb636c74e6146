/*
 * Maps a tween's linear progress to eased progress, pinned to exactly 0 and 1 at the ends, though
 * the back curves leave that range in between.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;

float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.0f / d1) return n1 * t * t;
  if (t < 2.0f / d1) {
    // Each arc is the same parabola, shifted and raised: t = 0.5 becomes about -0.045, giving
    // 0.0156 + 0.75 = 0.7656.
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

// A NaN t fails the first test and gives 0.
float Ease::Evaluate(EaseType type, float t) {
  // Exact ends keep a finished tween exactly on its end value whatever the curve's rounding.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float c1 = kBackOvershoot;
  constexpr float c3 = c1 + 1.0f;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case EaseType::InBack: return c3 * t * t * t - c1 * t * t;
    case EaseType::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case EaseType::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
    case EaseType::InBounce: return 1.0f - OutBounce(1.0f - t);
  }
  // A type without a case above runs as linear.
  return t;
}

}  // namespace engine
