/*
 * Waits on the real or the scaled clock, then runs the action if set.
 */
#include "engine/time/Routine.hpp"

namespace engine {

Routine DelayedCall(float seconds, bool realtime, std::function<void()> action) {
  if (realtime) co_await WaitForSecondsRealtime(seconds);
  else co_await WaitForSeconds(seconds);
  if (action) action();
}

}  // namespace engine
