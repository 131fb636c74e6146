#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.hpp"

namespace engine {

class TweenModule;
class Sequence;

/// What a tween does when one pass through its duration ends and more loops remain.
enum class LoopType {
  /// Jumps back to the start value and plays again.
  Restart,
  /// Plays forward, then backward (the ease mirrored in time), and so on.
  Yoyo,
  /// Each loop starts where the previous one ended and moves by the same change again. A sequence
  /// has no single change to add, so it restarts instead.
  Incremental,
};

/// Handle to a tween or a Sequence made by the functions of Tweens.hpp and Sequence.hpp. It never
/// owns the tween and is cheap to copy and keep: once the tween has finished, been killed, lost
/// its target, or the engine was reset, every call on the handle does nothing and IsActive() is
/// false. An empty handle (default constructed, or returned for refused input) behaves the same.
///
/// A tween starts in the first tween phase of the frame loop after it was made (the same frame
/// when made in Update or earlier); it reads its start value then, after its delay. Settings
/// chained right after creation therefore apply from its first frame.
///
/// Callbacks. Within one advance they run in this order: OnUpdate, OnStepComplete, OnComplete,
/// OnKill. OnUpdate, OnStepComplete and OnComplete run only while the target is alive; OnKill
/// runs exactly once whenever the tween ends for any reason (finished, killed with or without
/// completion, target destroyed), so it must not touch the target. Engine reset ends tweens
/// without calling anything. Callbacks may make and kill tweens, this one included. Setting a
/// callback replaces the earlier one of that kind.
///
/// A tween added to a Sequence is a step of it: the sequence's clock drives it (its own pause,
/// time setting and endless loops do not apply), and it stays active until the sequence ends.
class Tween {
public:
  Tween() = default;

  /// Default EaseType::OutQuad (EaseType::Linear for a sequence, over its whole timeline).
  Tween SetEase(EaseType ease) const;
  /// Seconds to wait before starting, counted in the tween's own time (game or real). Only before
  /// the tween has started and joined no sequence; negative or non-finite values are refused.
  Tween SetDelay(float seconds) const;
  /// Number of passes through the duration, -1 for endless (default 1). Only before the tween
  /// joins a sequence, which needs an end: an endless tween cannot join one.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  /// Called once after the last loop ends, or on Kill(true). Not called when the tween is killed
  /// without completing or its target is destroyed. A step of a sequence calls it each time the
  /// sequence plays forward past the step's end (once per loop of the sequence).
  Tween OnComplete(std::function<void()> callback) const;
  /// Called after every advance that moved the tween (each frame while it runs, and the jump to
  /// the end on Kill(true)). Not during the delay. In the last advance the tween already counts
  /// as ended (IsActive() is false).
  Tween OnUpdate(std::function<void()> callback) const;
  /// Called after an advance in which one or more loops ended (the last one included), playing
  /// forward.
  Tween OnStepComplete(std::function<void()> callback) const;
  /// Called once when the tween ends for any reason; see the class comment.
  Tween OnKill(std::function<void()> callback) const;
  /// True: advance by real time (Time::unscaledDeltaTime), unaffected by the time scale.
  /// False (default): game time, so a time scale of 0 holds the tween still.
  Tween SetUpdate(bool realtime) const;
  /// True: the end value given at creation is an offset from the start value. Only before the
  /// tween has started. No effect on a sequence.
  Tween SetRelative(bool relative = true) const;
  /// A paused tween keeps its place (delay included) until Play.
  Tween Pause() const;
  Tween Play() const;

  /// Ends the tween. With `complete` the target jumps to the tween's end value (an endless tween:
  /// the end of its current loop) and the OnComplete callback runs. For a sequence see
  /// Sequence.hpp. OnKill runs either way.
  void Kill(bool complete = false) const;
  /// True until the tween finishes, is killed or its target is destroyed. The same for a
  /// sequence; a step of a sequence is active until the sequence ends (or the step is killed or
  /// loses its target).
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;

private:
  friend class TweenModule;
  friend class Sequence;
  Tween(std::weak_ptr<TweenModule> module, std::uint32_t index, std::uint32_t generation)
      : module_(std::move(module)), index_(index), generation_(generation) {}

  std::weak_ptr<TweenModule> module_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
