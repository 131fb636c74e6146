/*
 * Moves an icon in a straight line between two points while scaling it, then runs a stored
 * callback and destroys the object. Arrival, disabling and destruction all go through Land. land_
 * is both the callback and the mark of a flight not yet landed, so whichever comes first runs it
 * and later calls do nothing.
 */
#include "ui/CashFlyer.hpp"

#include <utility>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"

namespace menagerie {

void CashFlyer::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("flightSeconds", &CashFlyer::flightSeconds)("startScale", &CashFlyer::startScale)("endScale",
                                                                                      &CashFlyer::endScale);
}

void CashFlyer::Fly(glm::vec2 from, glm::vec2 to, std::function<void()> land) {
  // Stored before the tweens start, because Land does nothing while land_ is empty.
  land_ = std::move(land);
  engine::RectTransform* rect = GetComponent<engine::RectTransform>();
  engine::Transform& at = transform();
  at.SetLocalScale(glm::vec3(startScale));
  if (rect) rect->MovePivotTo(from);
  engine::Ref<CashFlyer> self = *this;
  // t runs from 0 to 1 over the flight: from x = 0 to x = 200, a t of 0.25 puts the pivot at 50.
  auto place = [rect, from, to](float t) {
    if (rect) rect->MovePivotTo(glm::mix(from, to, t));
  };
  engine::Tweens::To(*this, [] { return 0.0f; }, place, 1.0f, flightSeconds).OnComplete([self] {
    if (self) self->Land();
  });
  engine::Tweens::Scale(at, glm::vec3(endScale), flightSeconds);
}

void CashFlyer::Land() {
  if (!land_) return;
  // Cleared before the call, so a landing the call itself sets off cannot count twice.
  const std::function<void()> land = std::exchange(land_, nullptr);
  land();
  engine::Destroy(gameObject());
}

void CashFlyer::OnDisable() { Land(); }

void CashFlyer::OnDestroy() { Land(); }

}  // namespace menagerie
