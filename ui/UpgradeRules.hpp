#pragma once
#include "core/SavedUpgrades.hpp"
#include "ui/UpgradeType.hpp"

namespace menagerie {

class DataManager;

/// What one purchase of each upgrade does to the stored values of the keeper and the jeep, and
/// where its level and value live in the save store. The values are the base ones: a boost in
/// effect never reaches them.
struct UpgradeRules {
  /// Raises `values` by one level of `type` (catch times stop at 0); false for None, which
  /// changes nothing.
  static bool ApplyStep(SavedUpgrades& values, UpgradeType type);
  /// The stored level of `type`, 1 when nothing is stored; `fallback` for None.
  static int StoredLevel(const DataManager& data, UpgradeType type, int fallback);
  /// Stores `level` and the value `type` changes, read from `values`. None stores nothing.
  static void Store(DataManager& data, UpgradeType type, int level, const SavedUpgrades& values);
  /// True for the four jeep upgrades.
  static bool IsVehicle(UpgradeType type);
};

}  // namespace menagerie
