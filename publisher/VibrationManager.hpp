#pragma once
#include <string_view>

#include "publisher/Throttle.hpp"

namespace menagerie {

struct PublisherConfig;
class SettingManager;

/// Haptic pulses, gated by the configuration and the player's vibration setting and throttled per
/// key in real seconds. Accepted pulses go to the device (a phone's browser vibrates; the desktop
/// has no haptics) and are counted, which the tests read.
class VibrationManager {
public:
  /// Both must outlive the manager (the publisher root owns all three).
  VibrationManager(const PublisherConfig& config, const SettingManager& settings)
      : config_(config), settings_(settings) {}

  /// A heavy pulse unless vibration is off or one with the same `key` was accepted less than
  /// `delta` seconds ago.
  void HeavyImpact(float delta, std::string_view key);
  int heavyImpactCount() const { return heavyImpacts_; }

private:
  const PublisherConfig& config_;
  const SettingManager& settings_;
  Throttle throttle_;
  int heavyImpacts_ = 0;
};

}  // namespace menagerie
