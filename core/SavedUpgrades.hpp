#pragma once

namespace menagerie {

/// The upgrade values of one catch zone and its carrier, as the save store keeps them.
struct CatcherUpgrades {
  int maximumCapacity = 0;
  /// Seconds one catch takes.
  float catchSpeed = 0.0f;
  /// Radius of the catch trigger volume, metres.
  float catchRadius = 0.0f;
  float addedMoveSpeedInCatchZone = 0.0f;
};

/// Everything DataManager::LoadAllUpgrades hands to the keeper.
struct SavedUpgrades {
  CatcherUpgrades keeper;
  CatcherUpgrades vehicle;
};

/// Implemented by the keeper avatar: takes the saved upgrades into its catcher, itself and its
/// jeep (a super jeep keeps the values of its scene).
class UpgradeReceiver {
public:
  virtual void ApplySavedUpgrades(const SavedUpgrades& upgrades) = 0;

protected:
  ~UpgradeReceiver() = default;
};

}  // namespace menagerie
