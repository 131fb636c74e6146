#pragma once
#include <glm/vec3.hpp>

namespace menagerie {

/// Implemented by the in-play HUD: cash seen flying from the park into the cash counter.
class CashCounterHud {
public:
  /// Sends a cash icon from the park point `from` to the counter, carrying `amount` that is about
  /// to be added to the cash. The counter leaves the amount out until the icon lands and then counts
  /// it in, once; an icon that cannot finish (the HUD hidden, the icon destroyed) lands at once.
  virtual void FlyCashToCounter(glm::vec3 from, int amount) = 0;

protected:
  ~CashCounterHud() = default;
};

}  // namespace menagerie
