/*
 * Spreads a button press over two frames: Tap fixes the point and rewinds frame_, then two calls
 * of Update inject the press and the lift there.
 */
#include "ButtonTapper.hpp"

#include <algorithm>

#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace menagerie {

bool ButtonTapper::Update(float frameSeconds) {
  cooldown_ = std::max(0.0f, cooldown_ - frameSeconds);
  if (!at_) return false;
  engine::Input::InjectPointer(*at_, frame_ == 0);
  if (++frame_ > 1) at_.reset();
  return true;
}

bool ButtonTapper::Tap(const engine::Button& button) {
  if (!ready() || !button.gameObject().activeInHierarchy()) return false;
  // Brings the layout up to date first, since the tap aims at the button's screen rectangle.
  engine::UiSystem::Layout();
  const auto* rect = button.GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const glm::vec4 r = rect->screenRect();
  at_ = glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  frame_ = 0;
  cooldown_ = kPause;
  return true;
}

}  // namespace menagerie
