#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/scene/Component.hpp"

namespace menagerie {

/// A cash icon crossing the HUD from a point of the park to the cash counter, growing on the
/// way. Its landing hands what it carries to the counter once: when it arrives, or at once when
/// it is cut short (switched off with the HUD, or destroyed).
class CashFlyer final : public engine::Behaviour {
public:
  float flightSeconds = 0.25f;
  /// Local scale at take-off and on arrival.
  float startScale = 0.8f;
  float endScale = 1.4f;

  static void Fields(engine::FieldList& f);

  /// Flies between two canvas points (as RectTransform::rect()) and runs `land` on landing; the
  /// icon then removes itself.
  void Fly(glm::vec2 from, glm::vec2 to, std::function<void()> land);
  bool landed() const { return !land_; }

  void OnDisable() override;
  void OnDestroy() override;

private:
  void Land();
  std::function<void()> land_;
};

}  // namespace menagerie
