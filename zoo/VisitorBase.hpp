#pragma once
#include <glm/vec3.hpp>
#include <string_view>

#include "core/KLBehaviour.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace menagerie {

class SellerQueue;

/// What both kinds of visitor walk with: a navigation agent heading for `targetPos`, an animator
/// played by triggers, and the seller's desk whose entrance is the way out of the park.
class VisitorBase : public KLBehaviour {
public:
  /// Where the visitor is walking to.
  glm::vec3 targetPos{0.0f};

  engine::NavMeshAgent* agent() const { return _agent.get(); }
  /// The desk of the game controller's visitor spawner; null without either.
  SellerQueue* seller() const;
  /// Makes the park's way out, the seller's entrance, the visitor's goal and sends its agent
  /// there; without a desk or an entrance the goal is where the visitor stands.
  void HeadForExit();
  /// Distance on the ground from the visitor to its goal; heights do not count.
  float DistanceToTarget() const;
  void SetAnimationTrigger(std::string_view name);
  void ResetAnimationTrigger(std::string_view name);

  /// Finds the agent on this object and the animator on it or below it.
  void Awake() override;

protected:
  engine::Ref<engine::NavMeshAgent> _agent;

private:
  engine::Ref<engine::Animator> _animator;
};

}  // namespace menagerie
