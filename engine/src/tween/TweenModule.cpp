#include "tween/TweenModule.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/time/Time.hpp"
#include "engine/core/EngineModule.hpp"
#include "scene/CallbackGuard.hpp"

namespace engine {
namespace {

// Frame lengths are floats, so a tween of 1 s stepped in 1/60 s frames may sum to a hair under
// its duration (or delay); this much early counts as on time.
constexpr double kEndSlack = 1e-6;
// Keeps the loop index of a tiny-duration endless tween well inside exact double integers.
constexpr double kMaxLoop = 1e15;

}  // namespace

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

TweenSlot* TweenModule::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  TweenSlot& s = slots_[index];
  if (!s.used || s.generation != generation || s.dead || !TargetAlive(s)) return nullptr;
  return &s;
}

void TweenModule::AfterUpdate() {
  const float gameDt = Time::deltaTime();
  const float realDt = Time::unscaledDeltaTime();
  // Tweens added by callbacks during this pass land past `count` and wait for the next frame.
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t index = active_[k];
    const TweenSlot& s = slots_[index];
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
    if (!TargetAlive(s)) {
      MarkDead(s);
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
  TweenSlot& s = slots_[index];
  if (s.dead || !TargetAlive(s)) return;
  s.elapsed += dt;
  const Progress p = Locate(s, false);
  // Dead before the setter runs, so a setter that kills its own tween changes nothing.
  if (p.finished) MarkDead(s);
  s.track->Apply(p.eased, p.linear, p.cycles);
  if (p.finished) RunOnComplete(index);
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
  const bool backward = s.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
  const float linear = static_cast<float>(backward ? 1.0 - fraction : fraction);
  return {Ease::Evaluate(s.ease, linear), linear,
          s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f, finished};
}

void TweenModule::Kill(std::uint32_t index, bool complete) {
  if (complete) {
    Complete(index);
    return;
  }
  TweenSlot& s = slots_[index];
  if (!s.dead) MarkDead(s);
}

void TweenModule::KillTarget(const Object& target, bool complete) {
  // Completion callbacks may add tweens (even on the same target); only those that existed when
  // the kill began are ended.
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t index = active_[k];
    const TweenSlot& s = slots_[index];
    if (!s.dead && s.target == &target && TargetAlive(s)) Kill(index, complete);
  }
}

void TweenModule::Complete(std::uint32_t index) {
  TweenSlot& s = slots_[index];
  if (s.dead) return;
  MarkDead(s);
  if (!TargetAlive(s)) return;
  TweenTrack* track = s.track.get();
  if (!s.started) {
    s.started = true;
    track->Begin(s.relative);
  }
  const TweenSlot& after = slots_[index];
  if (!TargetAlive(after)) return;
  const Progress p = Locate(after, true);
  track->Apply(p.eased, p.linear, p.cycles);
  RunOnComplete(index);
}

void TweenModule::RunOnComplete(std::uint32_t index) {
  TweenSlot& s = slots_[index];
  if (!s.onComplete || !TargetAlive(s)) return;
  // Moved out: the callback may add tweens, which can move the slots.
  const std::function<void()> callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  CallbackGuard::RunForCurrent(callback);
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
    // The track and callback die at the end of this iteration, after the slot is back in the
    // free list: their destructors run user code that may add tweens.
    std::unique_ptr<TweenTrack> track = std::move(s.track);
    std::function<void()> callback = std::move(s.onComplete);
    const std::uint32_t generation = s.generation + 1;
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
