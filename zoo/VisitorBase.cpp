/*
 * Caches the visitor's agent and animator in Awake, so the later calls that drive them do nothing
 * to a missing one. The desk is looked up afresh on each call instead.
 */
#include "zoo/VisitorBase.hpp"

#include <glm/geometric.hpp>

#include "core/Game.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/Transform.hpp"
#include "zoo/ClientManager.hpp"
#include "zoo/SellerQueue.hpp"

namespace menagerie {

void VisitorBase::Awake() {
  KLBehaviour::Awake();
  _agent = GetComponent<engine::NavMeshAgent>();
  _animator = GetComponentInChildren<engine::Animator>(true);
}

SellerQueue* VisitorBase::seller() const {
  const Game* controller = game();
  // The cast gives null for an empty pointer as well as for a manager of another type.
  const auto* spawner = controller ? dynamic_cast<ClientManager*>(controller->clientManager.get()) : nullptr;
  return spawner ? spawner->sellerQueue() : nullptr;
}

void VisitorBase::HeadForExit() {
  const SellerQueue* desk = seller();
  const engine::Transform* exit = desk ? desk->entrance() : nullptr;
  // With the fallback, DistanceToTarget reads 0 until the visitor moves, which passes for arrival.
  targetPos = exit ? exit->position() : transform().position();
  if (_agent) _agent->SetDestination(targetPos);
}

float VisitorBase::DistanceToTarget() const {
  const glm::vec3 at = transform().position();
  // From (0, 7, 0) to (3, 0, 4) this gives 5.
  return glm::distance(glm::vec2(at.x, at.z), glm::vec2(targetPos.x, targetPos.z));
}

void VisitorBase::SetAnimationTrigger(std::string_view name) {
  if (_animator) _animator->SetTrigger(name);
}

void VisitorBase::ResetAnimationTrigger(std::string_view name) {
  if (_animator) _animator->ResetTrigger(name);
}

}  // namespace menagerie
