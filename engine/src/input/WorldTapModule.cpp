/*
 * Feeds the frame's pointer state to a tap detector and, on a tap, sends a ray into the world and
 * calls OnTap on the nearest hit.
 */
#include "input/WorldTapModule.hpp"

#include "engine/input/Input.hpp"
#include "engine/time/Time.hpp"
#include "engine/core/Screen.hpp"

namespace engine {

WorldTapModule& WorldTapModule::Get() { return Modules::Obtain<WorldTapModule>(); }

void WorldTapModule::BeginFrame() {
  TapDetector::Limits limits;
  limits.maxSeconds = WorldTaps::kMaxSeconds;
  limits.maxDistance = WorldTaps::kMaxReferencePixels * Screen::referenceScale();
  // Updated before the early returns below, so the detector also follows presses that are
  // consumed.
  const bool tap = detector_.Update(Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(),
                                    Input::pointerPosition(), Time::unscaledTime(), limits);
  if (!tap || Input::pointerPressConsumed() || !screenRay) return;
  glm::vec3 origin, direction;
  if (!screenRay(Input::pointerPosition(), origin, direction)) return;
  if (Tappable* hit = WorldTaps::FindNearest(origin, direction)) hit->OnTap();
}

}  // namespace engine
