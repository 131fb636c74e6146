#pragma once
#include <algorithm>

#include "core/SavedUpgrades.hpp"

namespace menagerie {

/// What the boosts running now do to the keeper, on top of its base values: the walking speed
/// times walkFactor, the catch time divided by catchTimeDivisor, the bag capacity times
/// capacityFactor. The neutral boost changes nothing.
struct KeeperBoost {
  float walkFactor = 1.0f;
  float catchTimeDivisor = 1.0f;
  int capacityFactor = 1;

  /// The catch values the keeper's catch zone takes with this boost over `base`.
  CatcherUpgrades Over(CatcherUpgrades base) const {
    if (catchTimeDivisor > 0.0f) base.catchSpeed /= catchTimeDivisor;
    base.maximumCapacity *= std::max(capacityFactor, 0);
    return base;
  }
};

}  // namespace menagerie
