#pragma once

namespace engine {

// Frame lengths are floats, so a tween of 1 s stepped in 1/60 s frames may sum to a hair under
// its duration (or delay, or a sequence's step time); this much early counts as on time.
inline constexpr double kEndSlack = 1e-6;
// Keeps the loop index of a tiny-duration endless tween well inside exact double integers.
inline constexpr double kMaxLoop = 1e15;

}  // namespace engine
