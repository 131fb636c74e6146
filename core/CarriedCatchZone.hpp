#pragma once

namespace menagerie {

/// Implemented by catch zones: what the keeper and the jeep, in the layer below them, ask of the
/// zone they carry.
class CarriedCatchZone {
public:
  /// Switches the zone on unless its bag is full, and shows the bag on the HUD in every case.
  virtual void ActiveCatchZone() = 0;
  /// Switches the zone off; animals inside keep their countdowns and their slots.
  virtual void UnActiveCatchZone() = 0;
  /// Animals in the bag, those still under their catch countdown included.
  virtual int count() const = 0;

protected:
  ~CarriedCatchZone() = default;
};

}  // namespace menagerie
