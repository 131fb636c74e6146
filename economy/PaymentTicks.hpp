#pragma once
#include <algorithm>
#include <cstdint>

namespace menagerie {

/// How a payment zone drains the cash: in ticks of a twentieth of the price still to pay (at
/// least 1), each charging no more than the tick, the price left and the cash held, so a zone
/// never takes more than its price.
struct PaymentTicks {
  static constexpr int kTicksPerPrice = 20;

  /// The tick amount of a payment starting with `cost` still to pay.
  static constexpr int TickAmount(int cost) { return cost >= kTicksPerPrice ? cost / kTicksPerPrice : 1; }

  /// What one tick of `tick` charges with `cost` still to pay and `cash` held (0 when either
  /// is used up).
  static constexpr int Charge(int tick, int cost, int cash) {
    return std::max(0, std::min({tick, cost, cash}));
  }
};

}  // namespace menagerie
