/*
 * Keeps one accepted time per name; a refused call leaves it alone, so steady repeats still pass
 * once `delta` has gone by.
 */
#include "publisher/Throttle.hpp"

namespace menagerie {

bool Throttle::Accept(std::string_view pair, float delta, double now) {
  auto it = lastAccepted_.find(pair);
  if (it == lastAccepted_.end()) {
    lastAccepted_.emplace(std::string(pair), now);
    return true;
  }
  if (now - it->second < static_cast<double>(delta)) return false;
  it->second = now;
  return true;
}

}  // namespace menagerie
