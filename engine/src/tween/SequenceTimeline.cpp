/*
 * Lays out a sequence's entries in order of end time.
 */
#include "tween/SequenceTimeline.hpp"

#include <algorithm>

namespace engine {

void SequenceTimeline::Place(double start, SequenceStep step) {
  step.start = start;
  if (!step.callback) lastStart_ = start;
  length_ = std::max(length_, step.end());
  const double end = step.end();
  // An equal end goes after those already there, so ties keep placing order.
  const auto at = std::upper_bound(steps_.begin(), steps_.end(), end,
                                   [](double e, const SequenceStep& s) { return e < s.end(); });
  steps_.insert(at, std::move(step));
}

void SequenceTimeline::SkipCallbacks() {
  for (SequenceStep& step : steps_)
    if (step.callback) step.firedPass = pass;
}

void SequenceTimeline::Prepend(double seconds) {
  // An equal shift for all keeps the list sorted without a new sort.
  for (SequenceStep& step : steps_) step.start += seconds;
  length_ += seconds;
  lastStart_ += seconds;
}

}  // namespace engine
