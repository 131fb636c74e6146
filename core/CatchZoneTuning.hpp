#pragma once
#include "core/SavedUpgrades.hpp"

namespace menagerie {

/// Implemented by catch zones: the keeper hands the saved upgrade values to the zone it carries,
/// which lives in a layer above it.
class CatchZoneTuning {
public:
  /// Takes the capacity, the catch time and the radius of `upgrades`.
  virtual void ApplyUpgrades(const CatcherUpgrades& upgrades) = 0;

protected:
  ~CatchZoneTuning() = default;
};

}  // namespace menagerie
