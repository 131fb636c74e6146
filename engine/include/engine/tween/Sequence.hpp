#pragma once
#include <functional>

#include "engine/scene/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

/// A tween made of other tweens (steps), intervals and callbacks laid out on a timeline, in
/// seconds from the sequence's start. It is a Tween: it can be delayed, looped, eased (over the
/// whole timeline; linear by default), set to real time, paused, killed and asked IsActive(),
/// and it has the same callbacks. Its duration is the end of its last step.
///
/// Steps are added before the sequence's first tween phase (in the frame it is made), each at
/// most once and before it has run on its own; a tween added becomes the sequence's to drive.
/// Refused input (bad times, an ended or endless tween, a tween already in a sequence) is logged
/// as an error and adds nothing; a refused tween keeps running on its own. A sequence can be a
/// step of another sequence.
///
/// Playing. A step reads its start value when the sequence first reaches its start (after the
/// step's own delay). A callback runs when the sequence plays forward past its time: once per
/// Restart loop, and on the forward passes of a Yoyo. Events of one advance run in timeline order
/// (steps ending and callbacks by their time, ties in the order they were added). Restart loops
/// put the steps back to their start values; a Yoyo's way back plays them backwards, calling
/// nothing but OnUpdate.
///
/// Ending. Kill(true) plays the rest of the current loop at once (every step ends on its end
/// value with its OnComplete, every callback not yet run in this loop runs, in timeline order);
/// a Yoyo whose last loop ends at the start then goes back there too. Kill() stops where it is.
/// A sequence has a target only when made with one: it ends when that target is destroyed. A
/// step whose target is destroyed is skipped silently (only its OnKill runs) while the rest goes
/// on. When a sequence ends its steps end with it: their OnKill callbacks run in timeline order
/// after the sequence's OnComplete, before the sequence's OnKill.
class Sequence : public Tween {
public:
  Sequence() = default;

  /// Places `tween` at the current end of the timeline.
  Sequence Append(Tween tween) const;
  /// Places `tween` at the start of the step placed last (by Append, Join or Insert), so the two
  /// run alongside; when nothing was placed yet, at the start (after any prepended interval).
  Sequence Join(Tween tween) const;
  /// Places `tween` at `atTime` seconds (>= 0) from the start, whatever else is there.
  Sequence Insert(float atTime, Tween tween) const;
  /// Adds `seconds` (>= 0) of nothing at the end.
  Sequence AppendInterval(float seconds) const;
  /// Adds `seconds` (>= 0) of nothing at the start, moving everything placed so far later.
  Sequence PrependInterval(float seconds) const;
  /// Runs `callback` at the current end of the timeline.
  Sequence AppendCallback(std::function<void()> callback) const;
  /// Runs `callback` at `atTime` seconds (>= 0) from the start.
  Sequence InsertCallback(float atTime, std::function<void()> callback) const;

private:
  friend class TweenModule;
  explicit Sequence(Tween tween) : Tween(std::move(tween)) {}
};

namespace Tweens {

/// An empty sequence without a target: it ends only by finishing or being killed.
Sequence NewSequence();
/// An empty sequence that ends silently when `target` is destroyed, and is ended by
/// Tweens::Kill(target). A target already destroyed is refused with an error and an empty handle.
Sequence NewSequence(const Object& target);

}  // namespace Tweens
}  // namespace engine
