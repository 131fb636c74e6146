#pragma once
#include "zoo/EnclosureBase.hpp"

namespace menagerie {

class CollectionSign;

/// The pen of the one-of-a-kind animals: it keeps them for good, shows their signs uncovered
/// once caught and offers its tour points (the children of rootTargetClient) to tour visitors.
class EnclosureCollection final : public EnclosureBase, public CollectionPen {
public:
  /// The tour points, in child order.
  std::vector<engine::Ref<engine::Transform>> waitingPosList;
  std::vector<engine::Ref<CollectionSign>> collectionSigns;

  static void Fields(engine::FieldList& f);

  const std::vector<engine::Ref<engine::Transform>>& GetListPosClient() const { return waitingPosList; }
  WaitingPosHandle GetWaitingAnimalPos() override { return EnclosureBase::GetWaitingAnimalPos(); }
  void MoveAnimalToEnclosure(AnimalCollection& animal) override;
  void CheckUnlock() override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

protected:
  void Register(EnclosureManager& manager) override;
};

}  // namespace menagerie
