#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.hpp"

namespace engine {

class TweenModule;

/// What a tween does when one pass through its duration ends and more loops remain.
enum class LoopType {
  /// Jumps back to the start value and plays again.
  Restart,
  /// Plays forward, then backward (the ease mirrored in time), and so on.
  Yoyo,
  /// Each loop starts where the previous one ended and moves by the same change again.
  Incremental,
};

/// Handle to a tween made by the functions of Tweens.hpp. It never owns the tween and is cheap
/// to copy and keep: once the tween has finished, been killed, lost its target, or the engine was
/// reset, every call on the handle does nothing and IsActive() is false. An empty handle (default
/// constructed, or returned for refused input) behaves the same.
///
/// A tween starts in the first tween phase of the frame loop after it was made (the same frame
/// when made in Update or earlier); it reads its start value then, after its delay. Settings
/// chained right after creation therefore apply from its first frame.
class Tween {
public:
  Tween() = default;

  /// Default EaseType::OutQuad.
  Tween SetEase(EaseType ease) const;
  /// Seconds to wait before starting, counted in the tween's own time (game or real). Only before
  /// the tween has started; negative or non-finite values are refused.
  Tween SetDelay(float seconds) const;
  /// Number of passes through the duration, -1 for endless (default 1).
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  /// Called once after the last loop ends, or on Kill(true). Not called when the tween is killed
  /// without completing or its target is destroyed. Replaces an earlier callback.
  Tween OnComplete(std::function<void()> callback) const;
  /// True: advance by real time (Time::unscaledDeltaTime), unaffected by the time scale.
  /// False (default): game time, so a time scale of 0 holds the tween still.
  Tween SetUpdate(bool realtime) const;
  /// True: the end value given at creation is an offset from the start value. Only before the
  /// tween has started.
  Tween SetRelative(bool relative = true) const;
  /// A paused tween keeps its place (delay included) until Play.
  Tween Pause() const;
  Tween Play() const;

  /// Ends the tween. With `complete` the target jumps to the tween's end value (an endless tween:
  /// the end of its current loop) and the OnComplete callback runs.
  void Kill(bool complete = false) const;
  /// True until the tween finishes, is killed or its target is destroyed.
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;

private:
  friend class TweenModule;
  Tween(std::weak_ptr<TweenModule> module, std::uint32_t index, std::uint32_t generation)
      : module_(std::move(module)), index_(index), generation_(generation) {}

  std::weak_ptr<TweenModule> module_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
