#include "publisher/NoInternetManager.hpp"

#include "engine/core/Device.hpp"

namespace menagerie {

bool NoInternetManager::AnyNetworkInterfaceUp() { return engine::Device::NetworkAvailable(); }

void NoInternetManager::CheckInternet() {
  const bool online = probe_ ? probe_() : AnyNetworkInterfaceUp();
  overlayShown_ = !online;
}

void NoInternetManager::Poll(double realSeconds) {
  // A clock that went back (a new run's time) counts as due.
  if (lastCheck_ && realSeconds >= *lastCheck_ && realSeconds - *lastCheck_ < POLL_SECONDS) return;
  lastCheck_ = realSeconds;
  CheckInternet();
}

}  // namespace menagerie
