#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorTypes.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/SceneEvent.hpp"

namespace engine {

/// Holds the animation parameters the game sets (int, float, bool, trigger) and picks the
/// procedural clip the renderer plays from them.
///
/// Parameters are declared in the scene file (`parameters`) or by code (AddParameter). Setting or
/// reading a name that is not declared, or declared with another type, does nothing (reads give 0
/// or false) and is logged once per name.
///
/// Clip choice runs in LateUpdate, after every Update has set its parameters: the first rule in
/// `clips` whose condition holds names the clip, else `defaultClip`; the clip changes when that
/// choice changes. A rule on a trigger starts a one-shot clip, consumes the trigger and holds the
/// clip for the rule's duration; only another trigger (or the same one again, which restarts it)
/// cuts it short. A one-shot that plays its whole duration ends: onClipEnded and onOneShotEnded
/// are raised (in that LateUpdate, once the next clip is chosen); one cut short raises nothing,
/// and looping clips never end. `clipTime` counts game seconds since the current clip started.
///
/// Clip changes cross-fade: over the transition's seconds (the rule's `transition`, else
/// `defaultTransition`) the pose blends linearly from the clip fading out, which keeps playing,
/// to the new one: currentWeight() is the new clip's share, 0 in the LateUpdate that changes the
/// clip and 1 once the transition's time has passed. A change during a fade fades out whichever
/// of the two clips weighs more at that moment (the other is dropped), so the pose jumps by less
/// than half a blend; a change back to the clip fading out turns the fade round instead, that clip
/// going on from where it was (an animal hovering at the walking threshold never jerks). A
/// transition of 0 switches at once.
///
/// The renderer blends the two clips' poses by currentWeight (see MeshRenderer).
class Animator : public Behaviour {
public:
  /// The clips the renderer knows how to play.
  static constexpr std::string_view kClipNames[] = {"Idle", "Walk", "Run",  "Jump",
                                                    "Sit",  "Spin", "Wave", "Happy"};

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorClipRule> clips;
  std::string defaultClip = "Idle";
  /// Seconds a clip change blends over when its rule names no transition (and for defaultClip).
  float defaultTransition = 0.15f;
  /// Raised with the clip's name when a one-shot clip has played its whole duration.
  Event<const std::string&> onClipEnded;
  /// The same moment, for listeners authored in a scene file.
  SceneEvent onOneShotEnded;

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

  /// Fades to `clip` (one of kClipNames) over `fadeSeconds` (0: at once), from code, starting in
  /// the next LateUpdate (this frame's, when called from Update) as a rule's clip would. With
  /// `playSeconds` > 0 it plays as a one-shot of that length (ending as rule one-shots do, then
  /// back to the rules' choice); with 0 it plays until the rules' choice changes or a trigger
  /// takes over. A second call before that LateUpdate replaces the first. An unknown clip, or a
  /// negative or non-finite time, is refused with an error and changes nothing.
  void CrossFade(std::string_view clip, float fadeSeconds, float playSeconds = 0.0f);

  /// One of kClipNames (or whatever `defaultClip` names): the clip playing, or fading in.
  const std::string& currentClip() const { return currentClip_; }
  /// Game seconds since currentClip started.
  float clipTime() const { return clipTime_; }
  /// The clip fading out, "" when no fade is under way.
  const std::string& fadingClip() const { return fadingClip_; }
  /// Game seconds the fading clip has played, counted from its own start.
  float fadingClipTime() const { return fadingTime_; }
  /// Share of the pose that comes from currentClip, 0 to 1 (1 when no fade is under way).
  float currentWeight() const;

  void Awake() override;
  void LateUpdate() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("parameters", &Animator::parameters)("clips", &Animator::clips)("defaultClip", &Animator::defaultClip)(
        "defaultTransition", &Animator::defaultTransition)("onOneShotEnded", &Animator::onOneShotEnded);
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
  struct FadeRequest {
    std::string clip;
    float fadeSeconds = 0.0f;
    float playSeconds = 0.0f;
  };

  /// Fades to `clip` unless it is already the current clip.
  void Play(const std::string& clip, float transition);
  void TurnFadeRound(float transition);
  /// Fades to `clip`, from its start even when it is the current clip.
  void StartClip(const std::string& clip, float transition);
  void StartOneShot(const std::string& clip, float transition, float seconds);
  void AdvanceFade(float dt);
  float TransitionOf(const AnimatorClipRule& rule) const;
  void ChooseClip(bool holding, bool oneShotEnded, float dt);
  /// Plays what the rules chose when the choice changed or a one-shot just ended.
  void FollowRules(const std::string& chosen, float transition, bool oneShotEnded);
  void CheckRules();

  mutable std::vector<Value> values_;
  mutable bool declared_ = false;  // the authored parameters are in values_
  mutable std::vector<std::string> reported_;
  std::vector<bool> ruleUsable_;
  std::string currentClip_ = "Idle";
  float clipTime_ = 0.0f;
  float oneShotLeft_ = 0.0f;  // seconds the current one-shot clip still holds
  // What the rules chose last; a clip set by CrossFade holds until this changes.
  std::string ruleChoice_ = "Idle";
  std::string fadingClip_;
  float fadingTime_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  float fadeSeconds_ = 0.0f;
  std::optional<FadeRequest> requested_;  // by CrossFade, for the next LateUpdate
};

}  // namespace engine
