#include "input/WorldTapModule.hpp"

#include "engine/input/Input.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/EngineModule.hpp"

namespace engine {

WorldTapModule& WorldTapModule::Get() { return Modules::Obtain<WorldTapModule>(); }

void WorldTapModule::BeginFrame() {
  const glm::vec2 screen(Screen::width(), Screen::height());
  TapDetector::Limits limits;
  limits.maxSeconds = WorldTaps::kMaxSeconds;
  limits.maxDistance = WorldTaps::kMaxReferencePixels * Canvas::ScaleFor(screen, Canvas::kReferenceResolution, 0.5f);
  const bool tap = detector_.Update(Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(),
                                    Input::pointerPosition(), Time::unscaledTime(), limits);
  if (!tap || UiSystem::pressBeganOverUi() || !screenRay) return;
  glm::vec3 origin, direction;
  if (!screenRay(Input::pointerPosition(), origin, direction)) return;
  if (Tappable* hit = WorldTaps::FindNearest(origin, direction)) hit->OnTap();
}

}  // namespace engine
