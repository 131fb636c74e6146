/*
 * Cuts a line into the start and end distances of its dashes, shifted by an offset; input it
 * cannot dash is logged and gives an empty list.
 */
#include "engine/render/DashedLine.hpp"

#include "engine/core/Debug.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kMaxDashes = 100000.0f;
}

std::vector<DashSpan> DashSpans(float length, float dashLength, float gapLength, float offset) {
  std::vector<DashSpan> spans;
  if (!std::isfinite(length) || !std::isfinite(dashLength) || !std::isfinite(gapLength) ||
      !std::isfinite(offset) || length < 0.0f || dashLength <= 0.0f || gapLength < 0.0f) {
    Debug::LogError("DashedLine: cannot dash a line of length {} with dash {} and gap {}, offset {}",
                    length, dashLength, gapLength, offset);
    return spans;
  }
  if (length == 0.0f) return spans;
  if (gapLength == 0.0f) {
    spans.push_back({0.0f, length});
    return spans;
  }
  const float period = dashLength + gapLength;
  // Bounds the loop and the list below when the period is tiny.
  if (length / period > kMaxDashes) {
    Debug::LogError("DashedLine: a line of {} m with a period of {} m would need over {} dashes",
                    length, period, kMaxDashes);
    return spans;
  }
  // The first dash starts at or before the line's start so a scrolled pattern enters smoothly.
  float phase = std::fmod(offset, period);
  // fmod keeps the sign of offset, so only a positive phase needs moving back. With dash 2, gap 1,
  // offset 1 and length 5, phase becomes -2: the dash at -2 ends at 0 and is dropped, leaving 1..3
  // and 4..5.
  if (phase > 0.0f) phase -= period;
  for (int k = 0;; ++k) {
    const float s = phase + static_cast<float>(k) * period;
    if (s >= length) break;
    const float b = std::max(s, 0.0f);
    const float e = std::min(s + dashLength, length);
    if (e > b) spans.push_back({b, e});
  }
  return spans;
}

}  // namespace engine
