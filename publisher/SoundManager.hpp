#pragma once
#include <string_view>

#include "publisher/Throttle.hpp"

namespace menagerie {

struct PublisherConfig;
class SettingManager;

/// One-shot sound effects of the game, gated by the configuration and the player's setting and
/// throttled per (effect, key) pair in real seconds.
class SoundManager {
public:
  /// Both must outlive the manager (the publisher root owns all three).
  SoundManager(const PublisherConfig& config, const SettingManager& settings)
      : config_(config), settings_(settings) {}

  /// Plays the clip of the effect `song` (PublisherConfig::effectClips) at `volume` unless effects are off, no clip has that name
  /// (logged), or the same `song` and `key` played less than `delta` seconds ago.
  void PlayEffect(std::string_view song, float volume, std::string_view key, float delta);
  void PlayEffect(std::string_view song, float volume, float pitch, std::string_view key, float delta);

private:
  const PublisherConfig& config_;
  const SettingManager& settings_;
  Throttle throttle_;
};

}  // namespace menagerie
