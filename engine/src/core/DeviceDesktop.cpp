/*
 * Reports the network as available when at least one interface other than loopback is up, and
 * makes the haptic call do nothing.
 */
#include "engine/core/Device.hpp"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine::Device {

bool NetworkAvailable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
    up = (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}

// A desktop has no haptics device.
void HeavyImpact() {}

}  // namespace engine::Device
