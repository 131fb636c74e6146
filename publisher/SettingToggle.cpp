/*
 * Ties one switch on the settings panel to the stored setting that `setting` selects. A press
 * negates the stored value, writes it through the publisher root's SettingManager and redraws. The
 * switch keeps no on/off state of its own, so a change made elsewhere shows at the next
 * LateUpdate.
 */
#include "publisher/SettingToggle.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void SettingToggle::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("setting", &SettingToggle::setting)("bToggle", &SettingToggle::bToggle)("iTrack", &SettingToggle::iTrack)(
      "knob", &SettingToggle::knob)("tState", &SettingToggle::tState)("onColor", &SettingToggle::onColor)(
      "offColor", &SettingToggle::offColor)("knobOnX", &SettingToggle::knobOnX)("knobOffX", &SettingToggle::knobOffX)(
      "onText", &SettingToggle::onText)("offText", &SettingToggle::offText);
}

void SettingToggle::Awake() {
  if (bToggle) bToggle->onClick.runtime.AddListener(this, &SettingToggle::OnClickToggle);
}

bool SettingToggle::isOn() const {
  KLManager* root = KLManager::Instance();
  // Without a root the switch draws as off, and OnClickToggle returns before it writes.
  if (!root) return false;
  const SettingManager& settings = root->settingManager();
  switch (setting) {
    case PlayerSetting::SoundEffects: return settings.soundEffectsOn();
    case PlayerSetting::Music: return settings.musicOn();
    case PlayerSetting::Vibration: return settings.vibrationOn();
  }
  return false;
}

void SettingToggle::OnClickToggle() {
  KLManager* root = KLManager::Instance();
  if (!root) return;
  SettingManager& settings = root->settingManager();
  // Negates what is stored rather than what is drawn, so a press stays right even if the picture
  // lags behind.
  const bool on = !isOn();
  switch (setting) {
    case PlayerSetting::SoundEffects: settings.SetSoundEffectsOn(on); break;
    case PlayerSetting::Music: settings.SetMusicOn(on); break;
    case PlayerSetting::Vibration: settings.SetVibrationOn(on); break;
  }
  Refresh();
}

void SettingToggle::Refresh() {
  const bool on = isOn();
  if (iTrack) iTrack->color = on ? onColor : offColor;
  // Only x changes, so the knob keeps the height set in the layout.
  if (knob) knob->anchoredPosition.x = on ? knobOnX : knobOffX;
  if (tState) tState->SetText(on ? onText : offText);
}

}  // namespace menagerie
