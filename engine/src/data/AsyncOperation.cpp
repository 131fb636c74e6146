/*
 * Records the outcome before invoking the listeners, so they already see the operation as done.
 */
#include "engine/data/AsyncOperation.hpp"

namespace engine {

void AsyncOperation::Finish(const std::shared_ptr<State>& state, bool failed) {
  state->done = true;
  state->failed = failed;
  if (!failed) state->progress = 1.0f;
  state->completed.Invoke(AsyncOperation(state));
}

}  // namespace engine
