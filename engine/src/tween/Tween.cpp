/*
 * Implements the tween handle, a weak reference to the module plus a slot index and generation.
 * Each call looks the slot up again and does nothing when the tween has ended or the module is
 * gone. Setters change the shared slot, not the handle, which is why they are const and why each
 * copy of a handle sees the change.
 */
#include "engine/tween/Tween.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "tween/TweenModule.hpp"

namespace engine {
namespace {

// Any handle call resolves its tween afresh: the module may have been reset and the slot reused.
TweenSlot* Resolve(const std::weak_ptr<TweenModule>& module, std::uint32_t index,
                   std::uint32_t generation) {
  // The lock ends on return, so the slot pointer is for immediate use only: adding tweens may move
  // the slots.
  const std::shared_ptr<TweenModule> m = module.lock();
  return m ? m->Find(index, generation) : nullptr;
}

// A step's place on its sequence's timeline was fixed when it joined.
bool RefuseForStep(const TweenSlot& s, const char* what) {
  if (!s.owned) return false;
  Debug::LogWarning("{}: the tween is a step of a sequence, whose timeline is already laid out; "
                    "ignored",
                    what);
  return true;
}

}  // namespace

Tween Tween::SetEase(EaseType ease) const {
  // Allowed for sequence steps and for running tweens, as the ease does not alter how long the
  // tween takes.
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  TweenSlot* s = Resolve(module_, index_, generation_);
  // The null test has to stay first, because RefuseForStep takes the slot by reference.
  if (!s || RefuseForStep(*s, "Tween.SetDelay")) return *this;
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Debug::LogError("Tween.SetDelay: the delay must be a finite number of seconds >= 0, got {}",
                    seconds);
  } else if (s->started) {
    Debug::LogWarning("Tween.SetDelay: the tween has already started; the delay of {} s is ignored",
                      seconds);
  } else {
    s->delayLeft = seconds;
  }
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  TweenSlot* s = Resolve(module_, index_, generation_);
  if (!s || RefuseForStep(*s, "Tween.SetLoops")) return *this;
  if (count == 0 || count < -1) {
    Debug::LogError("Tween.SetLoops: the count must be -1 (endless) or at least 1, got {}", count);
    return *this;
  }
  // Only a warning: the type is still stored, and timeline playback treats whatever is not Yoyo as
  // a restart.
  if (s->timeline && type == LoopType::Incremental)
    Debug::LogWarning("Tween.SetLoops: a sequence has no single change to add each loop; it "
                      "restarts instead");
  s->loops = count;
  s->loopType = type;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  // Replaces an earlier callback; an empty function is stored as null and so clears it.
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->onComplete = ShareCallback(std::move(callback));
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->onUpdate = ShareCallback(std::move(callback));
  return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
  if (TweenSlot* s = Resolve(module_, index_, generation_))
    s->onStepComplete = ShareCallback(std::move(callback));
  return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->onKill = ShareCallback(std::move(callback));
  return *this;
}

Tween Tween::SetUpdate(bool realtime) const {
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->realtime = realtime;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  TweenSlot* s = Resolve(module_, index_, generation_);
  if (!s) return *this;
  // The flag is handed to the track's Begin when the tween starts, so a later change would have no
  // effect.
  if (s->started)
    Debug::LogWarning("Tween.SetRelative: the tween has already started from its start value");
  else
    s->relative = relative;
  return *this;
}

Tween Tween::Pause() const {
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->paused = true;
  return *this;
}

Tween Tween::Play() const {
  if (TweenSlot* s = Resolve(module_, index_, generation_)) s->paused = false;
  return *this;
}

void Tween::Kill(bool complete) const {
  const std::shared_ptr<TweenModule> m = module_.lock();
  // Find guards against a stale handle whose index now belongs to another tween. Holding m through
  // the call keeps the module alive even if a callback drops the last other reference.
  if (m && m->Find(index_, generation_)) m->Kill(index_, complete);
}

bool Tween::IsActive() const { return Resolve(module_, index_, generation_) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenSlot* s = Resolve(module_, index_, generation_);
  // Looks at the pause flag alone, so a tween still waiting out its delay counts as playing.
  return s && !s->paused;
}

}  // namespace engine
