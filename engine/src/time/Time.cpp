/*
 * Gives callers their view of the one shared TimeState, which is created on first use; the time
 * scale is the sole value written here.
 */
#include "engine/time/Time.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "time/TimeState.hpp"

namespace engine {

TimeState& TimeState::Get() {
  static TimeState state;
  return state;
}

float Time::deltaTime() {
  const auto& s = TimeState::Get();
  return s.inFixedStep ? fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return TimeState::Get().unscaledDeltaTime; }
double Time::time() { return TimeState::Get().time; }
double Time::unscaledTime() { return TimeState::Get().unscaledTime; }
float Time::timeScale() { return TimeState::Get().timeScale; }
float Time::fixedStepFraction() {
  // Half a step accumulated gives 0.5; the clamp keeps the result in 0..1 when more than a whole
  // step is pending.
  const double f = TimeState::Get().fixedAccumulator / fixedDeltaTime;
  return static_cast<float>(f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f));
}
long Time::frameCount() { return TimeState::Get().frameCount; }
bool Time::inFixedTimeStep() { return TimeState::Get().inFixedStep; }

void Time::SetTimeScale(float scale) {
  // NaN would pass the < 0 test, so finiteness is checked too; a rejected scale leaves the old
  // one.
  if (!std::isfinite(scale) || scale < 0.0f) {
    Debug::LogError("Time scale must be a finite number >= 0, not {}", scale);
    return;
  }
  TimeState::Get().timeScale = scale;
}

}  // namespace engine
