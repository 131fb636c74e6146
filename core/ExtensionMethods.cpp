#include "core/ExtensionMethods.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace menagerie {
namespace {

constexpr std::array<std::string_view, 57> kSuffixes = {
    "",   "k",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj",
    "ak", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay",
    "az", "ba", "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn",
    "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz"};

}  // namespace

std::string ExtensionMethods::ConvertFloat(float Score) {
  double score = Score;
  std::size_t suffix = 0;
  // The last suffix is the limit: bigger numbers keep it rather than reading past the list.
  while (suffix + 1 < kSuffixes.size() && score >= 900.0) {
    ++suffix;
    score = std::floor(score / 100.0) / 10.0;
  }
  const bool whole = !std::isfinite(score) || score == std::floor(score);
  return whole ? fmt::format("{}{}", score, kSuffixes[suffix]) : fmt::format("{:.1f}{}", score, kSuffixes[suffix]);
}

std::string KlFloatExtensions::ToStringTime(float that) {
  // A float can hold more seconds than any integer; the cap keeps the conversion defined.
  constexpr double kLongest = 1e15;
  const double seconds = std::isfinite(that) && that > 0.0f ? std::floor(std::min<double>(that, kLongest)) : 0.0;
  const auto whole = static_cast<std::int64_t>(seconds);
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

}  // namespace menagerie
