/*
 * Turns on/off settings into integers in the preference store and reads them back on every query,
 * so no copy here can go stale.
 */
#include "publisher/SettingManager.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace menagerie {
namespace {

// A key never written reads as 1, so the setting starts on; a stored value other than 1 reads as
// off.
bool Stored(const char* key) { return engine::PreferenceStore::Current().GetInt(key, 1) == 1; }
void Store(const char* key, bool on) { engine::PreferenceStore::Current().SetInt(key, on ? 1 : 0); }

}  // namespace

bool SettingManager::soundEffectsOn() const { return Stored(SOUND_KEY); }
bool SettingManager::musicOn() const { return Stored(MUSIC_KEY); }
bool SettingManager::vibrationOn() const { return Stored(VIBRATION_KEY); }

void SettingManager::SetSoundEffectsOn(bool on) { Store(SOUND_KEY, on); }
void SettingManager::SetVibrationOn(bool on) { Store(VIBRATION_KEY, on); }

void SettingManager::SetMusicOn(bool on) {
  Store(MUSIC_KEY, on);
  // Must follow the store, because ApplyMusic reads the toggle back from there.
  ApplyMusic();
}

void SettingManager::ApplyMusic() const {
  engine::AudioSystem::Instance().SetMusicVolume(musicOn() ? 1.0f : 0.0f);
}

void SettingManager::Show() {
  shown_ = true;
  shownEvent_.Invoke();
}

void SettingManager::Hide() { shown_ = false; }

}  // namespace menagerie
