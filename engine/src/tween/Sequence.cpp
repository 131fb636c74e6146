/*
 * Builds sequences by placing tweens, callbacks and gaps on the timeline held in the sequence's
 * slot. Each builder call checks the handle and its arguments first; a refused call logs, adds
 * nothing and still returns the same handle, so a chain carries on. The order of calls matters,
 * because appending reads the current length and joining reads where the last tween starts. All
 * steps have to be in before the sequence first advances.
 */
#include "engine/tween/Sequence.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "tween/TweenModule.hpp"

namespace engine {
namespace {

/// The sequence's slot when steps may still be added to it, or nullptr after logging why not.
TweenSlot* Editable(TweenModule* module, const Tween& sequence, const char* what) {
  TweenSlot* s = module ? module->Find(sequence) : nullptr;
  if (!s) {
    Debug::LogError("{}: the sequence has ended or the handle is empty; nothing added", what);
    return nullptr;
  }
  // Playback walks the step list by index with a count taken up front, so the list must not change
  // once the sequence plays.
  if (s->advanced) {
    Debug::LogError("{}: the sequence has already started; add its steps in the frame it is made",
                    what);
    return nullptr;
  }
  // An owned sequence already has its span fixed on the outer timeline, and growing it now would
  // not move the steps around it.
  if (s->owned) {
    Debug::LogError("{}: the sequence is already a step of another sequence; nothing added", what);
    return nullptr;
  }
  return s;
}

bool CheckTime(float seconds, const char* what, const char* name) {
  // Zero passes; the finiteness test is what stops NaN and infinity from reaching the timeline's
  // length and sort order.
  if (std::isfinite(seconds) && seconds >= 0.0f) return true;
  Debug::LogError("{}: the {} must be a finite number of seconds >= 0, got {}; nothing added",
                  what, name, seconds);
  return false;
}

/// The tween to add when it can become a step, or nullptr after logging why not.
const TweenSlot* Adoptable(TweenModule& module, const Tween& sequence, const Tween& tween,
                           const char* what) {
  const TweenSlot* s = module.Find(tween);
  const char* problem = nullptr;
  // The null case has to come first, since the later branches read the slot. Slots are compared
  // rather than handles, so a plain Tween copy of the sequence is recognised as the sequence
  // itself.
  if (!s)
    problem = "the tween to add has ended or the handle is empty";
  else if (s == module.Find(sequence))
    problem = "a sequence cannot be a step of itself";
  else if (s->owned)
    problem = "the tween is already a step of a sequence";
  else if (s->advanced)
    problem = "the tween has already run on its own; add it in the frame it is made";
  else if (s->loops < 0)
    problem = "an endless tween has no end to place on the timeline";
  if (!problem) return s;
  Debug::LogError("{}: {}; nothing added", what, problem);
  return nullptr;
}

// End is after everything so far, LastStart is alongside the last placed tween, and At is a time
// given by the caller.
enum class Where { End, LastStart, At };

void Place(const Tween& sequence, const Tween& tween, Where where, float atTime,
           const char* what) {
  TweenModule* module = TweenModule::Existing();
  TweenSlot* s = Editable(module, sequence, what);
  // Editable gives null for a missing module as well, so module can be dereferenced below. The
  // time is checked only for At, the one case that uses it.
  if (!s || (where == Where::At && !CheckTime(atTime, what, "time"))) return;
  if (!Adoptable(*module, sequence, tween, what)) return;
  const SequenceTimeline& tl = *s->timeline;
  // With a length of 3 and the last tween starting at 2, End gives 3 and LastStart gives 2. The
  // start is settled before adoption because placing a step can change both values.
  const double start = where == Where::End         ? tl.length()
                       : where == Where::LastStart ? tl.lastStart()
                                                   : static_cast<double>(atTime);
  module->AdoptStep(sequence, tween, start);
}

void PlaceCallback(const Tween& sequence, std::function<void()> callback, bool atEnd,
                   float atTime, const char* what) {
  TweenSlot* s = Editable(TweenModule::Existing(), sequence, what);
  if (!s || (!atEnd && !CheckTime(atTime, what, "time"))) return;
  if (!callback) {
    Debug::LogError("{}: no callback given; nothing added", what);
    return;
  }
  SequenceTimeline& tl = *s->timeline;
  SequenceStep step;
  step.callback = ShareCallback(std::move(callback));
  // The step's span stays 0, so a callback lengthens the sequence only when it lies past the end:
  // at 5 s on a 2 s timeline the length becomes 5. It leaves lastStart alone, so a later Join
  // still lines up with the last tween.
  tl.Place(atEnd ? tl.length() : static_cast<double>(atTime), std::move(step));
  s->duration = static_cast<float>(tl.length());
}

void AddInterval(const Tween& sequence, float seconds, bool atEnd, const char* what) {
  TweenSlot* s = Editable(TweenModule::Existing(), sequence, what);
  if (!s || !CheckTime(seconds, what, "interval")) return;
  // An interval adds no entry. Appending 1 s to a length of 2 only makes the next Append start at
  // 3, while prepending shifts the existing steps.
  if (atEnd)
    s->timeline->Extend(seconds);
  else
    s->timeline->Prepend(seconds);
  // The slot keeps its own copy of the length, which has to follow each change to the timeline.
  s->duration = static_cast<float>(s->timeline->length());
}

}  // namespace

Sequence Sequence::Append(Tween tween) const {
  Place(*this, tween, Where::End, 0.0f, "Sequence.Append");
  return *this;
}

Sequence Sequence::Join(Tween tween) const {
  Place(*this, tween, Where::LastStart, 0.0f, "Sequence.Join");
  return *this;
}

Sequence Sequence::Insert(float atTime, Tween tween) const {
  Place(*this, tween, Where::At, atTime, "Sequence.Insert");
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  AddInterval(*this, seconds, true, "Sequence.AppendInterval");
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  AddInterval(*this, seconds, false, "Sequence.PrependInterval");
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  PlaceCallback(*this, std::move(callback), true, 0.0f, "Sequence.AppendCallback");
  return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) const {
  PlaceCallback(*this, std::move(callback), false, atTime, "Sequence.InsertCallback");
  return *this;
}

namespace Tweens {

Sequence NewSequence() { return TweenModule::Get().AddSequence(nullptr); }

Sequence NewSequence(const Object& target) {
  if (!target.IsAlive()) {
    Debug::LogError("Tweens::NewSequence: the target object is already destroyed; no sequence made");
    return Sequence();
  }
  return TweenModule::Get().AddSequence(&target);
}

}  // namespace Tweens
}  // namespace engine
