#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A callback as tween slots and sequences keep it: copied (cheaply) before it runs, so the
/// callback stays alive even if it replaces itself or adds tweens that move the slots.
using TweenCallback = std::shared_ptr<const std::function<void()>>;

/// `callback` as kept by the tween engine; null for an empty function.
inline TweenCallback ShareCallback(std::function<void()> callback) {
  if (!callback) return nullptr;
  return std::make_shared<const std::function<void()>>(std::move(callback));
}

/// One entry of a sequence's timeline: a tween step (slot index and generation) or a callback.
struct SequenceStep {
  double start = 0.0;  // seconds from the sequence's start
  double span = 0.0;   // seconds the step takes, its own delay and loops included; 0 for a callback
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  TweenCallback callback;  // set for a callback entry
  std::int64_t firedPass = -1;  // a callback's loop of the sequence in which it last ran
  double shown = -1.0;  // a tween step's local time last shown; -1 before it was reached

  double end() const { return start + span; }
};

/// The layout and play state of a sequence. Steps are kept ordered by their end time (ties in the
/// order they were placed): playing forward visits them in that order, so within one advance a
/// step ending and a callback run in the order of their times, and a step starting where another
/// ends reads its start value after the other has ended.
class SequenceTimeline {
public:
  /// Puts `step` at `start` seconds; the timeline grows to hold it.
  void Place(double start, SequenceStep step);
  /// Grows the timeline by `seconds` at its end.
  void Extend(double seconds) { length_ += seconds; }
  /// Moves everything `seconds` later.
  void Prepend(double seconds);

  double length() const { return length_; }
  /// Where the tween step placed last starts (0 before any): Join places there.
  double lastStart() const { return lastStart_; }
  std::vector<SequenceStep>& steps() { return steps_; }
  /// Counts every callback as already run in the current loop (`pass`).
  void SkipCallbacks();

  /// The loop of the sequence being played, -1 before the first; the play head, in seconds.
  std::int64_t pass = -1;
  double head = 0.0;

private:
  std::vector<SequenceStep> steps_;
  double length_ = 0.0;
  double lastStart_ = 0.0;
};

}  // namespace engine
