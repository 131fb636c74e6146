#include "zoo/VisitorBase.hpp"

#include <glm/geometric.hpp>

#include "core/Game.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "zoo/ClientManager.hpp"

namespace menagerie {

void VisitorBase::Awake() {
  KLBehaviour::Awake();
  _agent = GetComponent<engine::NavMeshAgent>();
  _animator = GetComponentInChildren<engine::Animator>(true);
}

SellerQueue* VisitorBase::seller() const {
  const Game* controller = game();
  const auto* spawner = controller ? dynamic_cast<ClientManager*>(controller->clientManager.get()) : nullptr;
  return spawner ? spawner->sellerQueue() : nullptr;
}

float VisitorBase::DistanceToTarget() const {
  const glm::vec3 at = transform().position();
  return glm::distance(glm::vec2(at.x, at.z), glm::vec2(targetPos.x, targetPos.z));
}

void VisitorBase::SetAnimationTrigger(std::string_view name) {
  if (_animator) _animator->SetTrigger(name);
}

void VisitorBase::ResetAnimationTrigger(std::string_view name) {
  if (_animator) _animator->ResetTrigger(name);
}

}  // namespace menagerie
