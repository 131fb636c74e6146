#pragma once
#include <functional>

namespace menagerie {

/// Whether the machine has a network, and the no-connection overlay that says it has none. The
/// overlay itself is drawn elsewhere from `isOverlayShown`.
class NoInternetManager {
public:
  using Probe = std::function<bool()>;

  /// Shows the overlay while the probe finds no network, hides it otherwise.
  void CheckInternet();
  bool isOverlayShown() const { return overlayShown_; }
  /// Replaces the network check (tests); an empty probe restores the real one.
  void SetProbe(Probe probe) { probe_ = std::move(probe); }

  /// True when any network interface other than loopback is up (getifaddrs).
  static bool AnyNetworkInterfaceUp();

private:
  Probe probe_;
  bool overlayShown_ = false;
};

}  // namespace menagerie
