#include <algorithm>
#include <cmath>

#include "tween/TweenModule.hpp"
#include "tween/TweenTiming.hpp"

namespace engine {
namespace {

// A sequence so short that one advance crosses more loops than this skips the ones between
// (keeping their parity), rather than stalling the frame.
constexpr std::int64_t kMaxPassesPerAdvance = 1000;

bool Restarts(const TweenSlot& s) { return s.loopType != LoopType::Yoyo; }

// Where the play head is when loop `pass` ends: a yoyo's odd loops run backwards.
double PassEnd(const TweenSlot& s, std::int64_t pass) {
  return !Restarts(s) && pass % 2 == 1 ? 0.0 : s.timeline->length();
}

double PassStart(const TweenSlot& s, std::int64_t pass) {
  return !Restarts(s) && pass % 2 == 1 ? s.timeline->length() : 0.0;
}

}  // namespace

void TweenModule::PlayTimeline(std::uint32_t index, const Progress& p, bool live) {
  SequenceTimeline& tl = *slots_[index].timeline;  // stays put until the slot is released
  const auto target = static_cast<std::int64_t>(p.loop);
  const double head = std::clamp(static_cast<double>(p.eased), 0.0, 1.0) * tl.length();
  if (tl.pass < 0) {
    tl.pass = 0;
    tl.head = 0.0;
  }
  if (target - tl.pass > kMaxPassesPerAdvance)
    tl.pass += (target - tl.pass - kMaxPassesPerAdvance) / 2 * 2;
  while (tl.pass < target) {
    MoveHead(index, PassEnd(slots_[index], tl.pass), live);
    if (!Running(index)) return;
    ++tl.pass;
    if (Restarts(slots_[index])) {
      MoveHead(index, 0.0, false);
      if (!Running(index)) return;
    }
  }
  // Played backwards in time (a yoyo of an outer sequence going back over this one).
  while (tl.pass > target) {
    MoveHead(index, PassStart(slots_[index], tl.pass), false);
    if (!Running(index)) return;
    --tl.pass;
    if (Restarts(slots_[index])) {
      MoveHead(index, tl.length(), false);
      if (!Running(index)) return;
    }
  }
  MoveHead(index, head, live);
}

void TweenModule::CompleteTimeline(std::uint32_t index) {
  SequenceTimeline& tl = *slots_[index].timeline;
  if (tl.pass < 0) {
    tl.pass = 0;
    tl.head = 0.0;
  }
  MoveHead(index, PassEnd(slots_[index], tl.pass), true);
  if (!Running(index)) return;
  const TweenSlot& s = slots_[index];
  const std::int64_t last = s.loops < 0 ? tl.pass : s.loops - 1;
  if (last != tl.pass) {
    // The loops between would leave everything as the current one does; only a yoyo whose last
    // loop ends at the other end of the timeline moves again.
    const double end = PassEnd(s, last);
    tl.pass = last;
    if (end != tl.head) {
      MoveHead(index, end, true);
      if (!Running(index)) return;
    }
  }
  // The caller shows this end once more to finish: whatever had its turn has had it.
  tl.SkipCallbacks();
}

void TweenModule::MoveHead(std::uint32_t index, double head, bool live) {
  SequenceTimeline& tl = *slots_[index].timeline;
  const bool forward = head >= tl.head;
  tl.head = head;
  const bool fire = live && forward;
  // Indices, not iterators: no step is added to a sequence once it plays, but a callback may
  // complete this very sequence, which plays the same list from inside.
  std::vector<SequenceStep>& steps = tl.steps();
  const std::size_t count = steps.size();
  for (std::size_t k = 0; k < count; ++k) {
    VisitStep(index, steps[forward ? k : count - 1 - k], head, fire);
    if (!Running(index)) return;
  }
}

void TweenModule::VisitStep(std::uint32_t index, SequenceStep& step, double head, bool fire) {
  const std::int64_t pass = slots_[index].timeline->pass;
  if (step.callback) {
    if (fire && step.firedPass != pass && step.start <= head + kEndSlack) {
      step.firedPass = pass;  // first: the callback may complete the sequence, which runs the rest
      Run(step.callback);
    }
    return;
  }
  const TweenSlot* s = Find(step.index, step.generation);
  if (!s) {
    // Killed on its own, or its target is gone: skipped, with its OnKill run once.
    if (step.index < slots_.size() && slots_[step.index].generation == step.generation &&
        !slots_[step.index].dead)
      End(step.index);
    return;
  }
  double local = std::clamp(head - step.start, 0.0, step.span);
  if (local > step.span - kEndSlack) local = step.span;
  if (local == step.shown && s->started) return;
  if (head + kEndSlack < step.start && !s->started) return;  // not reached yet
  step.shown = local;
  SeekStep(step.index, local, fire);
}

void TweenModule::SeekStep(std::uint32_t stepIndex, double local, bool live) {
  {
    TweenSlot& s = slots_[stepIndex];
    const double elapsed = local - s.delayLeft;
    if (!s.started) {
      if (elapsed < -kEndSlack) return;  // in its delay
      s.started = true;
      s.track->Begin(s.relative);
      if (!Running(stepIndex)) {
        if (!slots_[stepIndex].dead) End(stepIndex);
        return;
      }
    }
    slots_[stepIndex].elapsed = std::max(0.0, elapsed);
  }
  const TweenSlot& s = slots_[stepIndex];
  const Progress p = Locate(s, false);
  const double doneBefore = s.loopsDone;
  if (!Show(stepIndex, p, live)) return;
  if (live && p.finished && doneBefore < p.done) RunOnComplete(stepIndex);
}

void TweenModule::EndSteps(std::uint32_t index) {
  if (!slots_[index].timeline) return;
  std::vector<SequenceStep>& steps = slots_[index].timeline->steps();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const SequenceStep& step = steps[k];
    if (step.callback) continue;
    const TweenSlot& s = slots_[step.index];
    if (s.generation == step.generation && s.used && !s.dead) End(step.index);
  }
}

}  // namespace engine
