/*
 * Runs one timed boost from the HUD. A click fills the shared popup with this button's icon, type
 * and multiplier; once the reward is earned the popup calls StartBoost, which locks the button and
 * starts the pulse and the countdown. The countdown's completion calls TimesUp, which puts the
 * button back and has the popup work out the keeper's boosts again. The popup reads _running to
 * decide whether this boost counts.
 */
#include "ui/BoostButton.hpp"

#include <string>

#include <fmt/format.h>

#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/BoostUI.hpp"

namespace menagerie {

void BoostButton::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("boostDuration", &BoostButton::boostDuration)("multiplier", &BoostButton::multiplier)("timer", &BoostButton::timer)(
      "icon", &BoostButton::icon)("bBoost", &BoostButton::bBoost, engine::kRequired)(
      "boostUI", &BoostButton::boostUI, engine::kRequired)("boostType", &BoostButton::boostType);
}

void BoostButton::Start() {
  // StartBoost and TimesUp both return the icon to this scale, so it has to be read while no pulse
  // is changing it.
  if (icon) _iconScale = icon->transform().localScale();
  ResetTimer();
  if (bBoost) bBoost->onClick.runtime.AddListener(this, &BoostButton::OpenPopUp);
}

void BoostButton::OpenPopUp() {
  BoostUI* popup = boostUI.get();
  if (!popup) return;
  popup->Display();
  if (popup->icon && icon) popup->icon->icon = icon->icon;
  popup->boostType = boostType;
  if (popup->textMultiplier) popup->textMultiplier->SetText(fmt::format("\u00d7{}", multiplier));
}

void BoostButton::StartBoost() {
  _running = true;
  if (timer) timer->gameObject().SetActive(true);
  if (bBoost) bBoost->interactable = false;
  if (icon) {
    engine::Transform& at = icon->transform();
    // A pulse left over is stopped and the scale restored first, or the new one would start from a
    // half-grown icon.
    engine::Tweens::Kill(at);
    at.SetLocalScale(_iconScale);
    // An authored scale of 1 swings between 1 and 1.3, half a second each way. With -1 loops it
    // has no end of its own, so TimesUp has to kill it.
    engine::Tweens::Scale(at, _iconScale * kPulseScale, kPulseSeconds)
        .SetEase(engine::EaseType::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (!timer) return;
  engine::Text* label = timer.get();
  // The completion holds this reference and tests it, because the button may be destroyed before
  // the countdown ends.
  engine::Ref<BoostButton> self = *this;
  engine::Tweens::Kill(*label);
  engine::Tweens::Counter(*label, boostDuration, 0, static_cast<float>(boostDuration),
                          [label](const std::string& text) { label->SetText(text); }, true)
      .SetEase(engine::EaseType::Linear)
      .OnComplete([self] {
        if (self) self->TimesUp();
      });
}

void BoostButton::TimesUp() {
  // A second call for the same boost stops here, so its end is applied and logged once.
  if (!_running) return;
  _running = false;
  if (bBoost) bBoost->interactable = true;
  if (icon) {
    engine::Tweens::Kill(icon->transform());
    icon->transform().SetLocalScale(_iconScale);
  }
  ResetTimer();
  // _running is already false, so RunningBoost leaves this button out and the keeper keeps only
  // the other boost, if that one still runs.
  if (BoostUI* popup = boostUI.get()) popup->ApplyBoosts();
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("boostEnded", {{"boost", BoostName(boostType)}});
}

void BoostButton::ResetTimer() {
  if (!timer) return;
  timer->SetText(std::to_string(boostDuration));
  timer->gameObject().SetActive(false);
}

}  // namespace menagerie
