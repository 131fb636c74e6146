/*
 * Steers a navigation agent after a target and keeps the animation in step. Awake looks up the
 * components and the target, Start plays the one-off appearance effect, and each Update runs
 * TargetMove, which sets or clears the agent's path and then picks the clip. PlayRandomAnim shares
 * isTouched with it: the flag holds off the idle clip until the agent moves again.
 */
#include "world/FollowingFriend.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/Transform.hpp"
#include "world/EmojiFriend.hpp"

namespace menagerie {

void FollowingFriend::Awake() {
  KLBehaviour::Awake();
  _agent = GetComponent<engine::NavMeshAgent>();
  _emojiFriend = GetComponent<EmojiFriend>();
  _animator = GetComponentInChildren<engine::Animator>(true);
  if (!_agent)
    engine::Debug::LogError("FollowingFriend on \"{}\": no NavMeshAgent on its object; the pet stays where it is",
                            gameObject().name());
  // Read once: without a keeper here the target stays null and TargetMove does nothing until
  // SetTarget supplies one.
  if (KLBehaviour* keeper = PLAYER.get()) _target = keeper->transform();
}

void FollowingFriend::Start() {
  if (!poofVFX) return;
  engine::GameObject& poof =
      engine::Instantiate(*poofVFX, transform().position() + glm::vec3(0.0f, POOF_HEIGHT, 0.0f),
                          glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  poof.transform().SetLocalScale(glm::vec3(POOF_SCALE));
}

void FollowingFriend::SetAnimation(int value) {
  if (_animator) _animator->SetInteger("animation", value);
}

void FollowingFriend::TargetMove() {
  engine::NavMeshAgent* walker = _agent.get();
  if (!walker || !walker->isActiveAndEnabled() || !_target) return;
  // The agent creeps a step towards any fresh destination before it sees it has arrived, so a
  // destination set every frame inside its stopping distance would walk the pet onto the keeper.
  const glm::vec3 to = _target->position();
  const glm::vec3 offset = to - transform().position();
  // Height is left out of the distance: an offset of (3, 2, 4) counts as 5 metres.
  if (glm::length(glm::vec2(offset.x, offset.z)) > walker->stoppingDistance) walker->SetDestination(to);
  else if (walker->hasPath()) walker->ResetPath();
  if (walker->velocity() != glm::vec3(0.0f)) {
    isTouched = false;
    SetAnimation(kRun);
  } else if (!isTouched) {
    SetAnimation(kIdle);
  }
}

void FollowingFriend::PlayRandomAnim() {
  // Without this flag the next TargetMove on a standing pet would replace the reaction with idle.
  isTouched = true;
  if (_emojiFriend) _emojiFriend->PlayRandomEmoji();
  SetAnimation(engine::Random::Range(kFirstReaction, kLastReaction + 1));
}

}  // namespace menagerie
