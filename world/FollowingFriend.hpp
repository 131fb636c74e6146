#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace menagerie {

class EmojiFriend;

/// The keeper's pet: it runs after the keeper on its own navigation agent (whose stopping distance
/// says how close it stays), idles when it stands, and reacts to a tap with a random animation
/// and an emoji. It has no part in the zoo's economy.
///
/// The animator's integer "animation" picks the clip: 2 runs, 4 idles; a tap plays 0 to 5.
class FollowingFriend : public KLBehaviour {
public:
  static constexpr int kRun = 2;
  static constexpr int kIdle = 4;
  /// The tap reaction draws the animation from kFirstReaction to kLastReaction, both included.
  static constexpr int kFirstReaction = 0;
  static constexpr int kLastReaction = 5;
  /// Where the appearance puff plays, above the pet, and how much larger than authored.
  static constexpr float POOF_HEIGHT = 1.0f;
  static constexpr float POOF_SCALE = 3.0f;

  /// Effect played where the pet appears.
  engine::Ref<engine::GameObject> poofVFX;
  /// Set by a tap; cleared when the pet next moves. While set, a standing pet keeps the tap's
  /// animation instead of idling.
  bool isTouched = false;

  /// What the pet follows: the keeper, from creation.
  engine::Transform* target() const { return _target.get(); }
  void SetTarget(engine::Transform* target) { _target = target; }
  engine::NavMeshAgent* agent() const { return _agent.get(); }

  /// The tap reaction: an emoji and a random animation, kept while the pet stands.
  void PlayRandomAnim();
  /// Heads for the target while it is farther than the agent's stopping distance, stands
  /// otherwise, and picks the running or idle animation.
  void TargetMove();

  void Awake() override;
  void Start() override;
  void Update() override { TargetMove(); }

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("poofVFX", &FollowingFriend::poofVFX);
  }
  static void Methods(engine::MethodList& m) { m("PlayRandomAnim", &FollowingFriend::PlayRandomAnim); }

private:
  void SetAnimation(int value);

  engine::Ref<engine::Animator> _animator;
  engine::Ref<EmojiFriend> _emojiFriend;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<engine::Transform> _target;
};

}  // namespace menagerie
