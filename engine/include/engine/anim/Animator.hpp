#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

/// Holds the animation parameters the game sets (int, float, bool, trigger) and picks the
/// procedural clip the renderer plays from them.
///
/// Parameters are declared in the scene file (`parameters`) or by code (AddParameter). Setting or
/// reading a name that is not declared, or declared with another type, does nothing (reads give 0
/// or false) and is logged once per name.
///
/// Clip choice runs in LateUpdate, after every Update has set its parameters: the first rule in
/// `clips` whose condition holds names the clip, else `defaultClip`. A rule on a trigger starts
/// a one-shot clip, consumes the trigger and holds the clip for the rule's duration; only another
/// trigger (or the same one again, which restarts it) cuts it short. `clipTime` counts game
/// seconds since the current clip started.
class Animator : public Behaviour {
public:
  /// The clips the renderer knows how to play.
  static constexpr std::string_view kClipNames[] = {"Idle", "Walk", "Run",  "Jump",
                                                    "Sit",  "Spin", "Wave", "Happy"};

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorClipRule> clips;
  std::string defaultClip = "Idle";

  /// Declares a parameter (a no-op when one of that name exists). `value` as in AnimatorParameter.
  void AddParameter(std::string_view name, AnimatorParameterType type, float value = 0.0f);

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  /// Sets at once, dropping any damping in progress.
  void SetFloat(std::string_view name, float value);
  /// Moves the parameter towards `value` by one step of `deltaTime` seconds of a critically
  /// damped spring that takes about `dampTime` seconds (see SmoothDamp); call it every frame.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Sets the trigger until a clip rule consumes it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// One of kClipNames (or whatever `defaultClip` names).
  const std::string& currentClip() const { return currentClip_; }
  /// Game seconds since currentClip started.
  float clipTime() const { return clipTime_; }

  void Awake() override;
  void LateUpdate() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("parameters", &Animator::parameters)("clips", &Animator::clips)("defaultClip",
                                                                       &Animator::defaultClip);
  }

private:
  struct Value {
    std::string name;
    AnimatorParameterType type;
    float number = 0.0f;  // Float and Int values, Bool and Trigger as 0 or 1
    float velocity = 0.0f;  // the damping spring's state
  };

  // Declared parameter of that name and type, else null with the fault logged once.
  Value* Find(std::string_view name, AnimatorParameterType type) const;
  Value* Lookup(std::string_view name) const;
  // The authored `parameters` are read on first use, so code may fill them after AddComponent.
  void DeclareAuthored() const;
  void Declare(const std::string& name, AnimatorParameterType type, float value);
  void Complain(std::string_view name, std::string_view problem) const;
  static bool Holds(const AnimatorClipRule& rule, const Value& v);
  void Play(const std::string& clip);
  void CheckRules();

  mutable std::vector<Value> values_;
  mutable bool declared_ = false;  // the authored parameters are in values_
  mutable std::vector<std::string> reported_;
  std::vector<bool> ruleUsable_;
  std::string currentClip_ = "Idle";
  float clipTime_ = 0.0f;
  float oneShotLeft_ = 0.0f;  // seconds the current one-shot clip still holds
};

}  // namespace engine
