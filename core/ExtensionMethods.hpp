#pragma once
#include <string>

namespace menagerie {

/// Number and time labels of the HUD.
struct ExtensionMethods {
  /// A short label: while at least 900, the number drops by a thousand (kept to one decimal, cut
  /// not rounded) and takes the next suffix: "", "k", "M", "B", "T", then "aa" to "az" and "ba"
  /// to "bz". 1234 gives "1.2k", 950 gives "0.9k", 1000 gives "1k".
  static std::string ConvertFloat(float Score);
};

struct KlFloatExtensions {
  /// Whole seconds as minutes and seconds, "{0:00}:{1:00}": 125.7 gives "02:05". Negative or not
  /// a number reads as 0.
  static std::string ToStringTime(float that);
};

}  // namespace menagerie
