#pragma once
#include <glm/vec3.hpp>
#include <string_view>

#include "animals/WaitingPos.hpp"
#include "core/KLBehaviour.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace menagerie {

class AnimalAI;
class Enclosure;
class MovementSM;
class SellerQueue;

/// A visitor who buys an animal: walks to a spot at its pen, waits while it watches the animals,
/// takes the oldest, queues at the seller with the animal running after it, is paid for by the
/// keeper at the seller and walks out of the park, where it and the animal are removed.
///
/// Its animator has the triggers "Idle", "Walk" and "WaitForChoice".
class ClientAI final : public KLBehaviour {
public:
  /// Within this distance of its goal a visitor has arrived.
  static constexpr float kArrival = 0.5f;

  engine::Ref<AnimalAI> animalAI;
  /// Where a taken animal lands on the visitor.
  engine::Ref<engine::Transform> animalPos;
  /// Set once the seller has been paid for this visitor.
  bool havePayed = false;
  /// The visitor spot held at the pen, until an animal is taken.
  WaitingPosHandle waitingPos;
  /// The goal: the pen spot, then the queue slot, then the entrance.
  glm::vec3 targetPos{0.0f};

  static void Fields(engine::FieldList& f);

  Enclosure* enclosureTarget() const { return _enclosureTarget.get(); }
  /// The pen chosen for this visitor; set by the spawner right after creating it.
  void SetEnclosureTarget(Enclosure& pen);
  engine::NavMeshAgent* agent() const { return _agent.get(); }
  MovementSM* stateMachine() const { return _sm.get(); }

  void ReachToAnimal();
  void MoveToSeller();
  /// The seller took the money: the visitor walks back to the entrance and leaves.
  void MoveToEntrance();
  /// Takes the pen's oldest animal, which jumps to the visitor, and joins the seller's queue.
  void TakeAnimal();
  /// Removes the visitor and the animal it took.
  void Kill();
  void SetAnimationTrigger(std::string_view name);
  void ResetAnimationTrigger(std::string_view name);
  /// Walking out of the park: paid for, or sent to a pen without a free spot.
  bool isLeaving() const { return havePayed || unserved_; }
  /// Distance on the ground from the visitor to its goal.
  float DistanceToTarget() const;
  /// The seller of the park, or null.
  SellerQueue* seller() const;

  void Awake() override;
  void Start() override;

private:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<MovementSM> _sm;
  engine::Ref<engine::NavMeshAgent> _agent;
  engine::Ref<Enclosure> _enclosureTarget;
  bool unserved_ = false;
};

}  // namespace menagerie
