#include "tween/TweenModule.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/EngineModule.hpp"
#include "engine/time/Time.hpp"
#include "scene/CallbackGuard.hpp"
#include "tween/TweenTiming.hpp"

namespace engine {

TweenModule& TweenModule::Get() { return Modules::Obtain<TweenModule>(); }

TweenModule::TweenModule() : self_(this, [](TweenModule*) {}) {}

Tween TweenModule::Add(const Object* target, std::unique_ptr<TweenTrack> track, float duration) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  TweenSlot& s = slots_[index];
  s.used = true;
  s.target = target;
  if (target) s.targetLife = target->life();
  s.track = std::move(track);
  s.duration = duration;
  active_.push_back(index);
  return Tween(self_, index, s.generation);
}

Sequence TweenModule::AddSequence(const Object* target) {
  const Tween tween = Add(target, std::make_unique<EmptyTrack>(), 0.0f);
  TweenSlot& s = slots_[tween.index_];
  s.timeline = std::make_unique<SequenceTimeline>();
  s.ease = EaseType::Linear;
  return Sequence(tween);
}

void TweenModule::AdoptStep(const Tween& sequence, const Tween& step, double start) {
  TweenSlot& s = slots_[step.index_];
  s.owned = true;
  s.owner = sequence.index_;
  SequenceStep entry;
  entry.index = step.index_;
  entry.generation = step.generation_;
  entry.span = s.delayLeft + static_cast<double>(s.duration) * s.loops;
  TweenSlot& owner = slots_[sequence.index_];
  owner.timeline->Place(start, std::move(entry));
  owner.duration = static_cast<float>(owner.timeline->length());
}

TweenSlot* TweenModule::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  TweenSlot& s = slots_[index];
  if (!s.used || s.generation != generation || s.dead || !TargetAlive(s)) return nullptr;
  return &s;
}

TweenSlot* TweenModule::Find(const Tween& tween) {
  if (tween.module_.lock().get() != this) return nullptr;
  return Find(tween.index_, tween.generation_);
}

bool TweenModule::Running(std::uint32_t index) const {
  const TweenSlot& s = slots_[index];
  return !s.dead && TargetAlive(s);
}

void TweenModule::AfterUpdate() {
  const float gameDt = Time::deltaTime();
  const float realDt = Time::unscaledDeltaTime();
  // Tweens added by callbacks during this pass land past `count` and wait for the next frame.
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t index = active_[k];
    const TweenSlot& s = slots_[index];
    if (s.owned) continue;  // its sequence drives it
    const double dt = s.realtime ? realDt : gameDt;
    // A getter or setter that dereferences a stale reference ends its own tween, not the pass;
    // the report names the tween's target.
    const Object* target = TargetAlive(s) ? s.target : nullptr;
    if (!CallbackGuard::Run(target, [&] { Advance(index, dt); })) Kill(index, false);
  }
  ReleaseDead();
}

void TweenModule::Advance(std::uint32_t index, double dt) {
  {
    TweenSlot& s = slots_[index];
    if (s.dead) return;
    s.advanced = true;
    if (!TargetAlive(s)) {
      End(index);
      return;
    }
    if (s.paused) return;
    if (!s.started) {
      s.delayLeft -= dt;
      if (s.delayLeft > kEndSlack) return;
      dt = std::max(0.0, -s.delayLeft);  // the part of the frame after the delay ended
      s.delayLeft = 0.0;
      s.started = true;
      s.track->Begin(s.relative);
    }
  }
  // The getter above may have added tweens (moving slots_) or killed this one.
  if (!Running(index)) {
    if (!slots_[index].dead) End(index);
    return;
  }
  TweenSlot& s = slots_[index];
  s.elapsed += dt;
  const Progress p = Locate(s, false);
  // Dead before the setter runs, so a setter that kills its own tween changes nothing. A
  // sequence stays alive while it plays, so its callbacks can still kill it.
  if (p.finished && !s.timeline) MarkDead(s);
  if (!Show(index, p, true)) return;
  if (p.finished) Finish(index);
}

bool TweenModule::Show(std::uint32_t index, const Progress& p, bool live) {
  bool deadBefore = slots_[index].dead;
  // Ended by the code it ran (its OnKill has run), or its target went meanwhile.
  const auto stopped = [&] {
    const TweenSlot& s = slots_[index];
    if (!deadBefore && s.dead) return true;
    if (TargetAlive(s)) return false;
    End(index);
    return true;
  };
  double doneBefore;
  {
    TweenSlot& s = slots_[index];
    doneBefore = s.loopsDone;
    s.loopsDone = p.done;
    if (s.timeline)
      PlayTimeline(index, p, live);
    else
      s.track->Apply(p.eased, p.linear, p.cycles);
  }
  if (stopped()) return false;
  if (TweenSlot& s = slots_[index]; p.finished && s.timeline && !s.owned && !s.dead) {
    // Played to its end, a sequence now counts as ended, as a tween does before its last value
    // is set. A step stays active until its own sequence ends.
    MarkDead(s);
    deadBefore = true;
  }
  Run(slots_[index].onUpdate);
  if (stopped()) return false;
  if (live && p.done > doneBefore) {
    Run(slots_[index].onStepComplete);
    if (stopped()) return false;
  }
  return true;
}

TweenModule::Progress TweenModule::Locate(const TweenSlot& s, bool atEnd) {
  const bool endless = s.loops < 0;
  double loop = 0.0;
  double fraction = 1.0;
  bool finished = false;
  if (s.duration <= 0.0f) {
    loop = endless ? 0.0 : s.loops - 1;
    finished = !endless;
  } else {
    loop = std::min(std::floor((s.elapsed + kEndSlack) / s.duration), kMaxLoop);
    if (!endless && loop >= s.loops) {
      loop = s.loops - 1;
      finished = true;
    } else {
      fraction = std::clamp((s.elapsed - loop * s.duration) / s.duration, 0.0, 1.0);
    }
  }
  if (atEnd) {
    if (!endless) loop = s.loops - 1;
    fraction = 1.0;
    finished = true;
  }
  // A sequence restarts where a tween would add its change again.
  const LoopType type =
      s.timeline && s.loopType == LoopType::Incremental ? LoopType::Restart : s.loopType;
  const bool backward = type == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
  const float linear = static_cast<float>(backward ? 1.0 - fraction : fraction);
  const double done = finished ? (endless ? loop + 1.0 : s.loops) : loop;
  return {Ease::Evaluate(s.ease, linear), linear,
          type == LoopType::Incremental ? static_cast<float>(loop) : 0.0f,
          loop, done, finished};
}

void TweenModule::Kill(std::uint32_t index, bool complete) {
  if (complete) {
    Complete(index);
    return;
  }
  if (!slots_[index].dead) End(index);
}

void TweenModule::KillTarget(const Object& target, bool complete) {
  // Completion callbacks may add tweens (even on the same target); only those that existed when
  // the kill began are ended.
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t index = active_[k];
    const TweenSlot& s = slots_[index];
    if (!s.dead && s.target == &target && TargetAlive(s) && !OwnedByTargetOf(s, target))
      Kill(index, complete);
  }
}

bool TweenModule::OwnedByTargetOf(const TweenSlot& s, const Object& target) const {
  // Such a step is ended by its sequence's kill, in the sequence's timeline order.
  for (const TweenSlot* step = &s; step->owned;) {
    step = &slots_[step->owner];
    if (step->target == &target) return true;
  }
  return false;
}

void TweenModule::Complete(std::uint32_t index) {
  {
    TweenSlot& s = slots_[index];
    if (s.dead) return;
    // A step its sequence has already played to the end has nothing left to complete.
    if (!TargetAlive(s) || (s.owned && s.loopsDone >= s.loops)) {
      End(index);
      return;
    }
    if (s.timeline) {
      s.started = true;
      CompleteTimeline(index);
      if (!Running(index)) {
        if (!slots_[index].dead) End(index);
        return;
      }
    } else {
      MarkDead(s);
      if (!s.started) {
        s.started = true;
        s.track->Begin(s.relative);
        if (!TargetAlive(slots_[index])) {
          End(index);
          return;
        }
      }
    }
  }
  // The timeline is already at its end: showing it there again only sets its loop count.
  if (Show(index, Locate(slots_[index], true), true)) Finish(index);
}

void TweenModule::Finish(std::uint32_t index) {
  TweenSlot& s = slots_[index];
  if (!s.dead) MarkDead(s);
  RunOnComplete(index);
  End(index);
}

void TweenModule::End(std::uint32_t index) {
  TweenSlot& s = slots_[index];
  if (!s.dead) MarkDead(s);
  EndSteps(index);
  // Moved out: it runs once, whatever ends the tween again from inside it.
  const TweenCallback onKill = std::move(slots_[index].onKill);
  slots_[index].onKill = nullptr;
  Run(onKill);
}

void TweenModule::Run(const TweenCallback& callback) const {
  // A copy of the pointer keeps the function alive while it runs, whatever it replaces; a stale
  // reference in it ends that callback alone, counted as part of what raised it.
  if (const TweenCallback keep = callback) CallbackGuard::RunForCurrent(*keep);
}

void TweenModule::RunOnComplete(std::uint32_t index) {
  const TweenSlot& s = slots_[index];
  if (TargetAlive(s)) Run(s.onComplete);
}

void TweenModule::MarkDead(TweenSlot& s) {
  s.dead = true;
  ++deadCount_;
}

void TweenModule::ReleaseDead() {
  if (deadCount_ == 0) return;
  deadCount_ = 0;
  releasing_.clear();
  std::erase_if(active_, [this](std::uint32_t index) {
    if (!slots_[index].dead) return false;
    releasing_.push_back(index);
    return true;
  });
  for (const std::uint32_t index : releasing_) {
    TweenSlot& s = slots_[index];
    // The old state dies at the end of this iteration, after the slot is back in the free list:
    // destructors of its track and callbacks run user code that may add tweens.
    const TweenSlot released = std::move(s);
    const std::uint32_t generation = released.generation + 1;
    s = TweenSlot{};
    s.generation = generation;
    free_.push_back(index);
  }
}

void TweenModule::Shutdown() {
  // Swapped out first: destructors of captured state may call back into the tween functions.
  std::vector<TweenSlot> doomed = std::move(slots_);
  slots_.clear();
  active_.clear();
  free_.clear();
  deadCount_ = 0;
}

}  // namespace engine
