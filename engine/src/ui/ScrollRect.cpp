#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// Below these an axis has come to rest: canvas units per second, and canvas units.
constexpr float kRestSpeed = 1.0f;
constexpr float kRestDistance = 0.1f;

// How far past its end a dragged content shows for a pull of `over` units, in a view `view`
// units long: one half of the pull at first, never more than a quarter of the view.
float Stretch(float over, float view) {
  if (!(view > 0.0f)) return 0.0f;
  return 0.5f * over / (1.0f + 2.0f * std::abs(over) / view);
}

// One step of a critically damped spring pulling `offset` (position minus rest) to 0.
void Spring(float& offset, float& speed, float omega, float dt) {
  const float decay = std::exp(-omega * dt);
  const float drift = speed + omega * offset;
  offset = (offset + drift * dt) * decay;
  speed = (speed - omega * drift * dt) * decay;
}

}  // namespace

void ScrollRect::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
      "vertical", &ScrollRect::vertical)("movementType", &ScrollRect::movementType)(
      "elasticity", &ScrollRect::elasticity)("inertia", &ScrollRect::inertia)(
      "decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::OffsetToBounds(glm::vec2 position) const {
  const RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!c || !v) return glm::vec2(0.0f);
  const glm::vec4 cr = c->RectWithPosition(position), vr = v->rect();
  glm::vec2 offset(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (Axes()[axis] == 0.0f) continue;
    const float cMin = cr[axis], cMax = cr[axis] + cr[axis + 2];
    const float vMin = vr[axis], vMax = vr[axis] + vr[axis + 2];
    if (cr[axis + 2] <= vr[axis + 2]) {
      offset[axis] = axis == 0 ? vMin - cMin : vMax - cMax;  // rests at the start: left, top
    } else if (cMin > vMin) {
      offset[axis] = vMin - cMin;
    } else if (cMax < vMax) {
      offset[axis] = vMax - cMax;
    }
  }
  const glm::vec2 scale = c->parentScale();
  return {scale.x != 0.0f ? offset.x / scale.x : 0.0f, scale.y != 0.0f ? offset.y / scale.y : 0.0f};
}

glm::vec2 ScrollRect::UnitsPerPixel() const {
  const RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!c || !v || !(v->screenRect().w > 0.0f)) return glm::vec2(0.0f);
  const float unitsPerPixel = v->rect().w / v->screenRect().w;
  const glm::vec2 scale = c->parentScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return glm::vec2(0.0f);
  return {unitsPerPixel / scale.x, -unitsPerPixel / scale.y};
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!c || !v) return glm::vec2(0.0f);
  const glm::vec4 cr = c->RectWithPosition(c->anchoredPosition), vr = v->rect();
  glm::vec2 result(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = cr[axis + 2] - vr[axis + 2];
    if (room <= 0.0f) continue;
    result[axis] = axis == 0 ? (vr.x - cr.x) / room : ((cr.y + cr.w) - (vr.y + vr.w)) / room;
  }
  return result;
}

void ScrollRect::BeginDrag(glm::vec2 screenPixel) {
  RectTransform* c = content.get();
  if (!c) return;
  dragging_ = true;
  dragStartPointer_ = screenPixel;
  dragStartContent_ = previousContent_ = c->anchoredPosition;
  velocity_ = springVelocity_ = glm::vec2(0.0f);
}

void ScrollRect::Drag(glm::vec2 screenPixel) {
  RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!dragging_ || !c || !v) return;
  const glm::vec2 axes = Axes();
  glm::vec2 position = glm::mix(c->anchoredPosition,
                                dragStartContent_ + (screenPixel - dragStartPointer_) * UnitsPerPixel(), axes);
  const glm::vec2 offset = OffsetToBounds(position);
  const glm::vec2 scale = c->parentScale();
  for (int axis = 0; axis < 2; ++axis) {
    if (offset[axis] == 0.0f) continue;
    const float view = scale[axis] != 0.0f ? v->rect()[axis + 2] / scale[axis] : 0.0f;
    // The rest position, plus a shortened share of the pull past it.
    position[axis] += offset[axis];
    if (movementType == ScrollMovement::Elastic) position[axis] -= Stretch(offset[axis], view);
  }
  c->anchoredPosition = position;
}

void ScrollRect::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  if (!inertia) velocity_ = glm::vec2(0.0f);
  const RectTransform* c = content.get();
  if (!c) return;
  // Let go past an end, the content goes back rather than further out.
  const glm::vec2 offset = OffsetToBounds(c->anchoredPosition);
  for (int axis = 0; axis < 2; ++axis)
    if (offset[axis] != 0.0f) velocity_[axis] = 0.0f;
}

void ScrollRect::Update() {
  RectTransform* c = content.get();
  const float dt = Time::unscaledDeltaTime();
  if (!c || !View() || !(dt > 0.0f)) return;
  glm::vec2 position = c->anchoredPosition;
  if (dragging_) {
    // Smoothed over a few frames so one uneven frame does not decide the fling.
    const glm::vec2 measured = (position - previousContent_) / dt;
    velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
    previousContent_ = position;
    return;
  }
  const glm::vec2 offset = OffsetToBounds(position);
  const float omega = 6.0f / std::max(elasticity, 1e-3f);
  const float keep = std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  for (int axis = 0; axis < 2; ++axis) {
    if (Axes()[axis] == 0.0f) {
      velocity_[axis] = 0.0f;
      continue;
    }
    if (offset[axis] != 0.0f && movementType == ScrollMovement::Elastic) {
      // Coasting into an end carries its speed into the spring, which turns it round.
      springVelocity_[axis] += velocity_[axis];
      velocity_[axis] = 0.0f;
      float out = -offset[axis];
      Spring(out, springVelocity_[axis], omega, dt);
      if (std::abs(out) < kRestDistance && std::abs(springVelocity_[axis]) < kRestSpeed) {
        out = 0.0f;
        springVelocity_[axis] = 0.0f;
      }
      position[axis] += offset[axis] + out;
      continue;
    }
    springVelocity_[axis] = 0.0f;
    velocity_[axis] = inertia ? velocity_[axis] * keep : 0.0f;
    if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
    position[axis] += velocity_[axis] * dt;
  }
  if (movementType == ScrollMovement::Clamped) {
    const glm::vec2 past = OffsetToBounds(position);
    for (int axis = 0; axis < 2; ++axis)
      if (past[axis] != 0.0f) {
        position[axis] += past[axis];
        velocity_[axis] = 0.0f;
      }
  }
  c->anchoredPosition = position;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = springVelocity_ = glm::vec2(0.0f);
}

}  // namespace engine
