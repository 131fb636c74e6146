#pragma once
#include <vector>

#include "animals/AnimalPen.hpp"
#include "animals/AnimalType.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/time/Routine.hpp"

namespace menagerie {

class AnimalAI;
class EnclosureManager;
class PlayerCatch;

/// What both kinds of pen share: the species they take, the animal spots (one per child of
/// rootTargetAnimals), the keeper's presence in the pen's trigger volume with the HUD's pen
/// button, the release routine the button starts, and the grow-in when the pen appears.
class EnclosureBase : public KLBehaviour, public AnimalPen {
public:
  /// Animals in the pen, in order of release.
  std::vector<engine::Ref<AnimalAI>> animalsAI;
  AnimalType typeEnclosure = AnimalType::None;
  std::vector<WaitingPosHandle> waitingPosAnimalsList;
  engine::Ref<engine::Transform> rootTargetAnimals;
  engine::Ref<engine::Transform> rootTargetClient;
  /// True while the keeper stands in the pen.
  bool playerTrigger = false;

  static void Fields(engine::FieldList& f);

  WaitingPosHandle GetWaitingAnimalPos() override;
  /// Moves one animal of the pen's species from the keeper's bag into the pen every 0.15 s,
  /// while the keeper stays in the pen and the bag is not empty. Several run side by side.
  engine::Routine CheckAnimalBagPlayer();

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

protected:
  /// The enclosure manager of the game, or null.
  EnclosureManager* manager() const;
  /// Adds the pen to the manager's lists.
  virtual void Register(EnclosureManager& manager) = 0;

private:
  PlayerCatch* KeeperBag() const;
  /// One pass of the release: at most one animal moves. False when the routine should end.
  bool ReleaseOne();
};

}  // namespace menagerie
