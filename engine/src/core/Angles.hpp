/*
 * Float constants for half a turn and a full turn in radians.
 */
#pragma once

#include <numbers>

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTau = 2.0f * kPi;

}  // namespace engine
