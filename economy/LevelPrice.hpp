#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace menagerie {

/// What a price that grows with the keeper's level costs: (10 × level)³, so 1,000 × level³.
/// Levels below 0 count as 0; the price stops at the 32-bit limit instead of wrapping.
constexpr std::int32_t LevelPrice(int level) {
  const std::int64_t tens = 10 * static_cast<std::int64_t>(std::clamp(level, 0, 100000));
  const std::int64_t price = tens * tens * tens;
  return static_cast<std::int32_t>(std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace menagerie
