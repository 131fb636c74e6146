/*
 * Runs frames back to back until one declines, then returns Finish's result.
 */
#include "engine/app/AppRunner.hpp"

namespace engine {

bool AppRunner::RunFrames() {
  while (Frame()) {
  }
  return Finish();
}

}  // namespace engine
