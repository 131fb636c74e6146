#pragma once
#include <map>
#include <string>
#include <string_view>

namespace menagerie {

/// Drops repeats of one named call that come too soon after the last accepted one, so a trigger
/// touched every frame does not play a sound or a pulse every frame.
class Throttle {
public:
  /// True (and remembered) when `delta` seconds or more have passed since `pair` was last
  /// accepted at `now`, or when it never was.
  bool Accept(std::string_view pair, float delta, double now);

private:
  std::map<std::string, double, std::less<>> lastAccepted_;
};

}  // namespace menagerie
