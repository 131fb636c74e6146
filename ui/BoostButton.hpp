#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/tween/Tween.hpp"
#include "ui/BoostType.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace menagerie {

class BoostUI;

/// A boost's button on the HUD: opens the boost popup; while its boost runs the button is
/// disabled, its icon pulses and its timer counts the seconds down.
class BoostButton final : public KLBehaviour {
public:
  /// Seconds of game time the boost lasts.
  int boostDuration = 30;
  float multiplier = 1.0f;
  engine::Ref<engine::Text> timer;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> bBoost;
  engine::Ref<BoostUI> boostUI;
  BoostType boostType = BoostType::None;

  static constexpr float kPulseScale = 1.3f;
  static constexpr float kPulseSeconds = 0.5f;

  static void Fields(engine::FieldList& f);

  /// Starts the countdown and the pulse; TimesUp follows when the countdown ends.
  void StartBoost();
  /// Ends this boost, and only this one.
  void TimesUp();
  bool isRunning() const { return _running; }

  void Start() override;

private:
  void OpenPopUp();
  void ResetTimer();

  bool _running = false;
  glm::vec3 _iconScale{1.0f};
};

}  // namespace menagerie
