/*
 * Takes an effect through the configuration, the player's setting, the clip lookup and the
 * throttle, then plays it once. The throttle comes last, so a muted or missing effect does not
 * start the interval of its pair.
 */
#include "publisher/SoundManager.hpp"

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Debug.hpp"
#include "engine/time/Time.hpp"
#include "publisher/PublisherConfig.hpp"
#include "publisher/SettingManager.hpp"

namespace menagerie {

void SoundManager::PlayEffect(std::string_view song, float volume, std::string_view key, float delta) {
  PlayEffect(song, volume, 1.0f, key, delta);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, std::string_view key,
                              float delta) {
  if (!config_.soundEffectsEnabled || !settings_.soundEffectsOn()) return;
  const engine::AudioClip* clip = engine::AudioClip::Find(config_.ClipFor(song));
  if (!clip) {
    engine::Debug::LogError("[SOUNDMANAGER] EFFECT NOT FOUND {}", song);
    return;
  }
  std::string pair(song);
  // Without it, "ab" with key "c" and "a" with key "bc" would share one throttle entry.
  pair += '\x1f';  // a separator no effect or key name holds
  pair += key;
  if (!throttle_.Accept(pair, delta, engine::Time::unscaledTime())) return;
  engine::AudioSystem::Instance().PlayOneShot(*clip, volume, pitch);
}

}  // namespace menagerie
