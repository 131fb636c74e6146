#pragma once
#include <glm/vec3.hpp>
#include <optional>

#include "animals/WaitingPos.hpp"
#include "zoo/VisitorBase.hpp"

namespace menagerie {

class AnimalAI;
class Enclosure;
class MovementSM;

/// A visitor who buys an animal: walks to a spot at its pen, waits while it watches the animals,
/// takes the oldest, queues at the seller with the animal running after it, is paid for by the
/// keeper at the seller and walks out of the park, where it and the animal are removed.
///
/// Its animator has the triggers "Idle", "Walk" and "WaitForChoice".
class ClientAI final : public VisitorBase {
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

  static void Fields(engine::FieldList& f);

  Enclosure* enclosureTarget() const { return _enclosureTarget.get(); }
  /// The pen chosen for this visitor; set by the spawner right after creating it.
  void SetEnclosureTarget(Enclosure& pen);
  MovementSM* stateMachine() const { return _sm.get(); }

  void ReachToAnimal();
  void MoveToSeller();
  /// The seller took the money: the visitor walks back to the entrance and leaves.
  void MoveToEntrance();
  /// Takes the pen's oldest animal, which jumps to the visitor, and joins the seller's queue.
  void TakeAnimal();
  /// Removes the visitor and the animal it took.
  void Kill();
  /// Walking out of the park: paid for, or sent to a pen without a free spot.
  bool isLeaving() const { return havePayed || unserved_; }

  void Awake() override;
  void Start() override;

private:
  engine::Ref<MovementSM> _sm;
  engine::Ref<Enclosure> _enclosureTarget;
  bool unserved_ = false;
  /// The goal the agent was last sent to by WalkToTarget, while it holds that path.
  std::optional<glm::vec3> walkingTo_;

  void WalkToTarget();
};

}  // namespace menagerie
