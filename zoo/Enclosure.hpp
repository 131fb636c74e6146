#pragma once
#include "zoo/EnclosureBase.hpp"

namespace menagerie {

/// A pen of one species: it takes that species from the keeper's bag and offers its animals to
/// the visitors who wait at its visitor spots (one per child of rootTargetClient).
class Enclosure final : public EnclosureBase {
public:
  std::vector<WaitingPosHandle> waitingPosList;

  static void Fields(engine::FieldList& f) { EnclosureBase::Fields(f); }

  /// Reserves the first free visitor spot, or returns none when all are taken.
  WaitingPosHandle GetWaitingPos();
  /// Removes and returns the animal released longest ago, or none when the pen is empty.
  AnimalAI* GetRandomAnimalAI();

  void Awake() override;

protected:
  void Register(EnclosureManager& manager) override;
};

}  // namespace menagerie
