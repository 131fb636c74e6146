#pragma once

namespace menagerie {

/// Implemented by the in-play HUD: the capacity panel that shows how full a catch zone's bag is
/// ("2/3": animals in the bag, those still under their catch countdown included, and its capacity).
class BagDisplay {
public:
  /// Shows the panel and writes the count into it.
  virtual void EnableStatusCapacity(int animalsInBag, int maximumCapacity) = 0;
  /// Rewrites the count, leaving the panel as it is.
  virtual void UpdateCapacityBag(int animalsInBag, int maximumCapacity) = 0;
  /// Hides the panel (the bag was emptied into pens).
  virtual void DisableStatusCapacity() = 0;

protected:
  ~BagDisplay() = default;
};

}  // namespace menagerie
