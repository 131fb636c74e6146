/*
 * Sends a pulse to the device when the configuration, the player's setting and the throttle all
 * allow it; a switched-off pulse returns before it can start a throttle interval.
 */
#include "publisher/VibrationManager.hpp"

#include <string>

#include "engine/core/Device.hpp"
#include "engine/time/Time.hpp"
#include "publisher/PublisherConfig.hpp"
#include "publisher/SettingManager.hpp"

namespace menagerie {

void VibrationManager::HeavyImpact(float delta, std::string_view key) {
  if (!config_.vibrationEnabled || !settings_.vibrationOn()) return;
  std::string pair = "HeavyImpact-";
  pair += key;
  if (!throttle_.Accept(pair, delta, engine::Time::unscaledTime())) return;
  ++heavyImpacts_;
  engine::Device::HeavyImpact();
}

}  // namespace menagerie
