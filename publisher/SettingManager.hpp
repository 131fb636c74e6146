#pragma once
#include "engine/scene/Event.hpp"

namespace menagerie {

/// The player's sound effects, music and vibration toggles, kept in the preference store (all on
/// for a new installation). The settings panel draws and flips them; this is its model.
class SettingManager {
public:
  static constexpr const char* SOUND_KEY = "KL_SETTING_SOUND";
  static constexpr const char* MUSIC_KEY = "KL_SETTING_MUSIC";
  static constexpr const char* VIBRATION_KEY = "KL_SETTING_VIBRATION";

  bool soundEffectsOn() const;
  bool musicOn() const;
  bool vibrationOn() const;
  void SetSoundEffectsOn(bool on);
  /// Also mutes or restores the music that is playing.
  void SetMusicOn(bool on);
  void SetVibrationOn(bool on);
  /// Brings the music volume in line with the stored toggle (at start-up).
  void ApplyMusic() const;

  /// Opens the settings panel: raises `shown` for the panel to appear.
  void Show();
  void Hide();
  bool isShown() const { return shown_; }
  engine::Event<>& shown() { return shownEvent_; }

private:
  bool shown_ = false;
  engine::Event<> shownEvent_;
};

}  // namespace menagerie
