/*
 * Chooses the clip to play each frame from parameter values and an ordered list of rules, and
 * tracks the cross-fade from the clip before it. Game code writes parameters and may ask for a
 * clip; LateUpdate then advances the times, starts what was asked for and walks the rules, where
 * the first that holds decides. Trigger rules and CrossFade start one-shots, which hold off the
 * other rules until their time is up. Awake sets the starting clip and has to come before the
 * first LateUpdate.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/ranges.h>

#include "engine/anim/SmoothDamp.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
  for (const auto& [value, name] : EnumNames<AnimatorParameterType>::values)
    if (value == type) return name;
  return "?";
}

// Frame lengths summed in floats fall a hair short of an authored time; ten microseconds are no
// frame.
constexpr float kTimeSlack = 1e-5f;

// For messages about a name that is not a clip.
std::string ClipList() { return fmt::format("{}", fmt::join(Animator::kClipNames, ", ")); }

bool KnownClip(std::string_view clip) {
  return std::find(std::begin(Animator::kClipNames), std::end(Animator::kClipNames), clip) !=
         std::end(Animator::kClipNames);
}

}  // namespace

// The first declaration of a name wins; later ones are dropped without a message. The value is
// fitted to the type: 2.6 becomes 3 for an Int and 1 for a Bool, and a Trigger starts at 0
// whatever is passed.
void Animator::Declare(const std::string& name, AnimatorParameterType type, float value) {
  if (std::any_of(values_.begin(), values_.end(), [&](const Value& v) { return v.name == name; }))
    return;
  float number = value;
  if (type == AnimatorParameterType::Int) number = std::round(value);
  if (type == AnimatorParameterType::Bool) number = value != 0.0f ? 1.0f : 0.0f;
  if (type == AnimatorParameterType::Trigger) number = 0.0f;
  values_.push_back({name, type, number, 0.0f});
}

void Animator::AddParameter(std::string_view name, AnimatorParameterType type, float value) {
  DeclareAuthored();  // first, so the authored parameters win over a later one of the same name
  Declare(std::string(name), type, value);
}

// Copies the authored list once, on first use, so later edits to that list do not reach the
// values. It is const because a getter may be the first use.
void Animator::DeclareAuthored() const {
  if (declared_) return;
  declared_ = true;
  for (const AnimatorParameter& p : parameters)
    const_cast<Animator*>(this)->Declare(p.name, p.type, p.value);
}

// Returns null after a complaint when the name is unknown or has another type; setters then do
// nothing and getters give 0 or false.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  Value* v = Lookup(name);
  if (v && v->type == type) return v;
  if (v)
    Complain(name, fmt::format("is a {} parameter, not a {}", TypeName(v->type), TypeName(type)));
  else
    Complain(name, "is not a parameter of this animator");
  return nullptr;
}

Animator::Value* Animator::Lookup(std::string_view name) const {
  DeclareAuthored();
  for (Value& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

// The name alone is the key, so a wrong call made every frame logs once, and a second kind of
// problem with the same name stays silent.
void Animator::Complain(std::string_view name, std::string_view problem) const {
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  Debug::LogError("Animator on '{}': '{}' {}; ignored", this->name(), name, problem);
}

void Animator::SetInteger(std::string_view name, int value) {
  // Held as a float, which is exact for whole numbers up to 16777216 either side of zero.
  if (Value* v = Find(name, AnimatorParameterType::Int)) v->number = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v ? static_cast<int>(v->number) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float)) {
    v->number = value;
    // A direct set ends any damped motion; leftover velocity would push the next damped call off
    // course.
    v->velocity = 0.0f;
  }
}

// Moves only part of the way per call and keeps the velocity in the parameter, so it is meant to
// be called each frame. A dampTime of 0 jumps to the target.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (Value* v = Find(name, AnimatorParameterType::Float))
    v->number = SmoothDamp(v->number, value, v->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float);
  return v ? v->number : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::Bool)) v->number = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool);
  return v && v->number != 0.0f;
}

// Stays set until a rule uses it or ResetTrigger clears it; setting it twice before then still
// starts one one-shot.
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->number = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->number = 0.0f;
}

void Animator::Awake() {
  if (!KnownClip(defaultClip)) {
    Debug::LogError("Animator on '{}': defaultClip '{}' is not a clip ({}); using Idle", name(), defaultClip,
                    ClipList());
    defaultClip = "Idle";
  }
  // NaN is not less than 0, so the finite test is what catches it.
  if (!std::isfinite(defaultTransition) || defaultTransition < 0.0f) {
    Debug::LogError("Animator on '{}': defaultTransition {} is not 0 or more seconds; using 0", name(),
                    defaultTransition);
    defaultTransition = 0.0f;
  }
  currentClip_ = defaultClip;
  // With the last choice equal to the playing clip, a first frame where no rule holds changes
  // nothing.
  ruleChoice_ = defaultClip;
}

// Only records the request for the next LateUpdate; a second call before then replaces it. With
// playSeconds at 0 nothing is held, and the clip stays until the rules change their choice.
void Animator::CrossFade(std::string_view clip, float fadeSeconds, float playSeconds) {
  if (!KnownClip(clip)) {
    Debug::LogError("Animator on '{}': CrossFade to '{}', which is not a clip ({}); ignored", name(), clip,
                    ClipList());
    return;
  }
  const auto seconds = [](float s) { return std::isfinite(s) && s >= 0.0f; };
  if (!seconds(fadeSeconds) || !seconds(playSeconds)) {
    Debug::LogError("Animator on '{}': CrossFade to '{}' over {} s, playing {} s (expected 0 or more seconds "
                    "for both); ignored", name(), clip, fadeSeconds, playSeconds);
    return;
  }
  requested_ = FadeRequest{std::string(clip), fadeSeconds, playSeconds};
}

// The current clip's share of the blend: 0.05 s into a 0.2 s fade it is 0.25, and the fading clip
// has the other 0.75.
float Animator::currentWeight() const {
  if (fadingClip_.empty() || fadeSeconds_ <= 0.0f) return 1.0f;
  return std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f);
}

// Runs when the number of rules changes, so a bad rule is not logged every frame. A rule edited in
// place is not checked again, and parameters have to be declared before this runs.
void Animator::CheckRules() {
  ruleUsable_.assign(clips.size(), false);
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const AnimatorClipRule& r = clips[i];
    if (!KnownClip(r.clip))
      Debug::LogError("Animator on '{}': clips[{}] plays '{}', which is not a clip ({}); the rule is left out",
                      name(), i, r.clip, ClipList());
    else if (!Lookup(r.parameter))
      Debug::LogError("Animator on '{}': clips[{}] reads '{}', which is not a parameter of this "
                      "animator; the rule is left out", name(), i, r.parameter);
    else
      ruleUsable_[i] = true;
  }
}

// Compares the stored number whatever its type; a set Bool or Trigger counts as 1. Equals is
// exact, so a damped Float can step past it.
bool Animator::Holds(const AnimatorClipRule& rule, const Value& v) {
  switch (rule.condition) {
    case AnimatorCondition::Greater: return v.number > rule.threshold;
    case AnimatorCondition::Less: return v.number < rule.threshold;
    case AnimatorCondition::Equals: return v.number == rule.threshold;
    case AnimatorCondition::NotEqual: return v.number != rule.threshold;
    case AnimatorCondition::If: return v.number != 0.0f;
    case AnimatorCondition::IfNot: return v.number == 0.0f;
  }
  return false;
}

// A negative transition means the rule has none of its own; 0 is a real choice and cuts without a
// blend.
float Animator::TransitionOf(const AnimatorClipRule& rule) const {
  return rule.transition >= 0.0f ? rule.transition : defaultTransition;
}

// Leaves a clip that is already playing alone, and turns a running fade round when asked for the
// clip fading out.
void Animator::Play(const std::string& clip, float transition) {
  if (clip == currentClip_) return;
  if (clip == fadingClip_ && transition > 0.0f) return TurnFadeRound(transition);
  StartClip(clip, transition);
}

void Animator::TurnFadeRound(float transition) {
  // The clip fading out comes back from the share it still has, so the pose does not jump.
  const float returning = 1.0f - currentWeight();
  std::swap(currentClip_, fadingClip_);
  std::swap(clipTime_, fadingTime_);
  fadeSeconds_ = transition;
  // If the returning clip still has 0.75 and the transition is 0.4 s, the fade resumes at 0.3 s,
  // which is 0.75 again.
  fadeElapsed_ = returning * transition;
}

void Animator::StartClip(const std::string& clip, float transition) {
  if (transition > 0.0f) {
    // Mid-fade, the clip that weighs more fades out: the pose jumps by less than half a blend.
    if (fadingClip_.empty() || currentWeight() >= 0.5f) {
      // At weight 0.3 this is skipped: the older clip, at 0.7, goes on fading out and the current
      // one is dropped.
      fadingClip_ = currentClip_;
      fadingTime_ = clipTime_;
    }
    fadeElapsed_ = 0.0f;
    fadeSeconds_ = transition;
  } else {
    fadingClip_.clear();
  }
  currentClip_ = clip;
  clipTime_ = 0.0f;
}

// Leaves ruleChoice_ alone, so the rules still know their last pick when the one-shot is over.
void Animator::StartOneShot(const std::string& clip, float transition, float seconds) {
  StartClip(clip, transition);
  oneShotLeft_ = seconds;
}

void Animator::AdvanceFade(float dt) {
  clipTime_ += dt;
  if (fadingClip_.empty()) return;
  fadingTime_ += dt;
  fadeElapsed_ += dt;
  // An empty name marks the fade as over; currentWeight then returns 1.
  if (fadeElapsed_ + kTimeSlack >= fadeSeconds_) fadingClip_.clear();
}

void Animator::LateUpdate() {
  if (ruleUsable_.size() != clips.size()) CheckRules();
  const float dt = Time::deltaTime();
  AdvanceFade(dt);
  const bool wasHolding = oneShotLeft_ > kTimeSlack;
  oneShotLeft_ -= dt;
  // The time left keeps falling below zero, so only the frame that crosses the slack counts as the
  // end.
  const bool ended = wasHolding && oneShotLeft_ <= kTimeSlack;
  // Copied now, because a request or a rule below may replace currentClip_.
  const std::string endedClip = ended ? currentClip_ : std::string();
  const bool asked = requested_.has_value();
  if (asked) {
    StartOneShot(requested_->clip, requested_->fadeSeconds, requested_->playSeconds);
    // Cleared after the start, which takes the clip name by reference from the request.
    requested_.reset();
  }
  // While a one-shot plays only another trigger can take over; a clip asked for by code stays
  // even when the one-shot before it has just ended.
  ChooseClip(oneShotLeft_ > kTimeSlack, ended && !asked, dt);
  // Listeners run last, with the new clip already chosen; a CrossFade they make waits for the next
  // frame. A one-shot replaced before its time raises neither event.
  if (ended) {
    onClipEnded.Invoke(endedClip);
    onOneShotEnded.Invoke();
  }
}

// Earlier rules outrank later ones. A trigger whose rule is not reached stays set for a later
// frame.
void Animator::ChooseClip(bool holding, bool oneShotEnded, float dt) {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    Value* v = ruleUsable_[i] ? Lookup(clips[i].parameter) : nullptr;
    if (!v || (holding && v->type != AnimatorParameterType::Trigger) || !Holds(clips[i], *v)) continue;
    if (v->type == AnimatorParameterType::Trigger) {
      // A one-shot starts over even when the same clip is already playing (a second jump).
      v->number = 0.0f;
      // A duration shorter than the frame is raised to the frame's length, so that a rule with 0 s
      // still holds long enough for its end to be noticed.
      StartOneShot(clips[i].clip, TransitionOf(clips[i]), std::max(clips[i].duration, dt));
      return;
    }
    return FollowRules(clips[i].clip, TransitionOf(clips[i]), oneShotEnded);
  }
  if (!holding) FollowRules(defaultClip, defaultTransition, oneShotEnded);
}

void Animator::FollowRules(const std::string& chosen, float transition, bool oneShotEnded) {
  // A clip set by CrossFade stays until the choice changes; an ended one-shot gives way at once.
  if (chosen != ruleChoice_ || oneShotEnded) Play(chosen, transition);
  ruleChoice_ = chosen;
}

}  // namespace engine
