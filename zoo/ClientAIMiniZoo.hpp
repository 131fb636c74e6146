#pragma once
#include <vector>

#include "zoo/VisitorBase.hpp"

namespace menagerie {

class EnclosureCollection;
class MovementSMMZ;

/// A tour visitor of the collection pen: it walks its tour points in order, stops at each but
/// the last for 1.5 s and drops a bill worth (collection animals + keeper level)^3 as it moves
/// on, then leaves through the park entrance. It takes no animal and pays at no desk.
///
/// Its animator has the triggers "Idle", "Walk" and "WaitForChoice".
class ClientAIMiniZoo final : public VisitorBase {
public:
  /// The tour, copied from the collection pen at start.
  std::vector<engine::Ref<engine::Transform>> tabTransform;
  int incrementationPos = 0;
  /// The bill dropped at each stop (a ground bill).
  engine::Ref<engine::GameObject> dropTemplate;

  static void Fields(engine::FieldList& f);

  EnclosureCollection* enclosureTarget() const { return _enclosureTarget.get(); }
  void SetEnclosureTarget(EnclosureCollection& pen);
  MovementSMMZ* stateMachine() const { return _sm.get(); }

  bool HasFinishMiniZoo() const;
  void MoveToNextPoint();
  /// Heads for the entrance; asked again on the way, it changes nothing.
  void MoveToEntrance();
  bool isLeaving() const { return leaving_; }
  /// The visitor has had its stop at the point it is heading for.
  bool hasStoppedHere() const { return stoppedHere_; }
  void MarkStopped() { stoppedHere_ = true; }
  void Kill();
  void DropMoney();
  /// What a bill dropped now is worth, or 0 while the pen shows no animal.
  int DropValue() const;

  void Awake() override;
  void Start() override;

private:
  engine::Ref<MovementSMMZ> _sm;
  engine::Ref<EnclosureCollection> _enclosureTarget;
  bool leaving_ = false;
  bool stoppedHere_ = false;
};

}  // namespace menagerie
