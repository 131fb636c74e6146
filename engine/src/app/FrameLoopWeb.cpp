#include "engine/app/AppRunner.hpp"

#include <emscripten.h>

namespace engine {

// The browser owns the loop: a frame runs on each animation frame, and the call never returns
// (the stack is kept, so the runner and its owners stay alive for the page's lifetime).
bool AppRunner::RunFrames() {
  emscripten_set_main_loop_arg([](void* runner) {
    auto& self = *static_cast<AppRunner*>(runner);
    if (self.Frame()) return;
    emscripten_cancel_main_loop();
    self.Finish();
  }, this, 0, true);
  return true;
}

}  // namespace engine
