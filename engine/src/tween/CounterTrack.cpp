#include "tween/CounterTrack.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.hpp"

namespace engine {

CounterTrack::CounterTrack(std::int64_t from, std::int64_t to,
                           std::function<void(const std::string&)> setText,
                           bool thousandsSeparators)
    : from_(from), to_(to), setText_(std::move(setText)), separators_(thousandsSeparators) {}

void CounterTrack::Begin(bool relative) {
  if (relative) Debug::LogWarning("Tweens::Counter: a counter has no start to be relative to");
}

void CounterTrack::Apply(float eased, float, float cycles) {
  const double change = static_cast<double>(to_) - static_cast<double>(from_);
  const double exact = static_cast<double>(from_) + change * (static_cast<double>(cycles) + eased);
  // Clamped inside the int64 range: rounding outside it is undefined.
  const double limit = 9.2e18;
  const auto value = static_cast<std::int64_t>(std::llround(std::clamp(exact, -limit, limit)));
  // Written only on change: most frames of a counter show the same number, and a fresh string
  // per frame would be wasted work.
  if (written_ && value == shown_) return;
  written_ = true;
  shown_ = value;
  setText_(Format(value, separators_));
}

std::string CounterTrack::Format(std::int64_t value, bool thousandsSeparators) {
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* p = end;
  // Magnitude as unsigned so the most negative value has one too.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  int digits = 0;
  do {
    if (thousandsSeparators && digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  return std::string(p, end);
}

}  // namespace engine
