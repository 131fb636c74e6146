#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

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

bool KnownClip(std::string_view clip) {
  return std::find(std::begin(Animator::kClipNames), std::end(Animator::kClipNames), clip) !=
         std::end(Animator::kClipNames);
}

}  // namespace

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

void Animator::DeclareAuthored() const {
  if (declared_) return;
  declared_ = true;
  for (const AnimatorParameter& p : parameters)
    const_cast<Animator*>(this)->Declare(p.name, p.type, p.value);
}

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

void Animator::Complain(std::string_view name, std::string_view problem) const {
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  Debug::LogError("Animator on '{}': '{}' {}; ignored", this->name(), name, problem);
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::Int)) v->number = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v ? static_cast<int>(v->number) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float)) {
    v->number = value;
    v->velocity = 0.0f;
  }
}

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

void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->number = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->number = 0.0f;
}

void Animator::Awake() {
  if (!KnownClip(defaultClip)) {
    Debug::LogError("Animator on '{}': defaultClip '{}' is not a clip (Idle, Walk, Run, Jump, Sit, "
                    "Spin, Wave, Happy); using Idle", name(), defaultClip);
    defaultClip = "Idle";
  }
  currentClip_ = defaultClip;
}

void Animator::CheckRules() {
  ruleUsable_.assign(clips.size(), false);
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const AnimatorClipRule& r = clips[i];
    if (!KnownClip(r.clip))
      Debug::LogError("Animator on '{}': clips[{}] plays '{}', which is not a clip (Idle, Walk, Run, "
                      "Jump, Sit, Spin, Wave, Happy); the rule is left out", name(), i, r.clip);
    else if (!Lookup(r.parameter))
      Debug::LogError("Animator on '{}': clips[{}] reads '{}', which is not a parameter of this "
                      "animator; the rule is left out", name(), i, r.parameter);
    else
      ruleUsable_[i] = true;
  }
}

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

void Animator::Play(const std::string& clip) {
  if (clip == currentClip_) return;
  currentClip_ = clip;
  clipTime_ = 0.0f;
}

void Animator::LateUpdate() {
  if (ruleUsable_.size() != clips.size()) CheckRules();
  const float dt = Time::deltaTime();
  clipTime_ += dt;
  oneShotLeft_ -= dt;
  // While a one-shot plays only another trigger can take over.
  const bool holding = oneShotLeft_ > 0.0f;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    Value* v = ruleUsable_[i] ? Lookup(clips[i].parameter) : nullptr;
    if (!v || (holding && v->type != AnimatorParameterType::Trigger) || !Holds(clips[i], *v)) continue;
    if (v->type == AnimatorParameterType::Trigger) {
      // A one-shot starts over even when the same clip is already playing (a second jump).
      v->number = 0.0f;
      currentClip_ = clips[i].clip;
      clipTime_ = 0.0f;
      oneShotLeft_ = std::max(clips[i].duration, dt);
      return;
    }
    Play(clips[i].clip);
    return;
  }
  if (!holding) Play(defaultClip);
}

}  // namespace engine
