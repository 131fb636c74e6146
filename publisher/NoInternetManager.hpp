#pragma once
#include <functional>
#include <optional>

namespace menagerie {

/// Whether the machine has a network, and the no-connection overlay that says it has none. The
/// overlay itself is drawn elsewhere from `isOverlayShown`.
class NoInternetManager {
public:
  using Probe = std::function<bool()>;

  /// Least real time between two checks of Poll.
  static constexpr double POLL_SECONDS = 1.0;

  /// Shows the overlay while the probe finds no network, hides it otherwise; checks at once.
  void CheckInternet();
  /// CheckInternet, unless the last check was less than POLL_SECONDS ago; `realSeconds` is
  /// Time::unscaledTime. A screen that watches the network every frame calls this: the probe
  /// asks the system for its network interfaces, too costly for every frame.
  void Poll(double realSeconds);
  bool isOverlayShown() const { return overlayShown_; }
  /// Replaces the network check (tests); an empty probe restores the real one.
  void SetProbe(Probe probe) { probe_ = std::move(probe); }

  /// True when the device has a network (engine::Device::NetworkAvailable).
  static bool AnyNetworkInterfaceUp();

private:
  Probe probe_;
  bool overlayShown_ = false;
  std::optional<double> lastCheck_;
};

}  // namespace menagerie
