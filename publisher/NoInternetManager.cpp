#include "publisher/NoInternetManager.hpp"

#include <ifaddrs.h>
#include <net/if.h>

namespace menagerie {

bool NoInternetManager::AnyNetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
    up = (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}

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
