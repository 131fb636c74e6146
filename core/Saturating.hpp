#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace menagerie {

/// `value + amount` held within the 32-bit signed range: cash, levels and counters stop at the
/// limit instead of wrapping round to the other sign.
constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  // Clamping the amount first keeps the sum itself inside 64 bits.
  const std::int64_t sum = value + std::clamp(amount, lo - hi, hi - lo);
  return static_cast<std::int32_t>(std::clamp(sum, lo, hi));
}

}  // namespace menagerie
