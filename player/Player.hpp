#pragma once
#include "core/KLBehaviour.hpp"
#include "core/SavedUpgrades.hpp"
#include "player/KeeperBoost.hpp"
#include "engine/scene/Event.hpp"

namespace engine {
class Animator;
class ParticleFountain;
class Rigidbody;
}  // namespace engine

namespace menagerie {

class PlayerMovementManager;

/// The keeper the player walks around: the registry's PLAYER, tagged "Player". Its level lives
/// only in the save store; the HUD follows it through onLevelChanged. It bundles the keeper's
/// body (rigid body, animator, visible body object) and its movement manager.
class Player : public KLBehaviour, public UpgradeReceiver {
public:
  /// The move-speed upgrade: units per second added to the keeper's walking speed (0.5 a level).
  float addedMoveSpeedInCatchZone = 0.0f;
  /// The keeper's visible body; its first child is the model.
  engine::Ref<engine::GameObject> bodyPlayer;
  /// Level-up effect, placed at the keeper by LevelUp.
  engine::Ref<engine::GameObject> vfxLevelUp;
  /// Bills dropping from the keeper while it pays at a payment zone; played and stopped by the zone.
  engine::Ref<engine::ParticleFountain> psBilletDrop;
  /// True while the keeper's catch zone is active.
  bool isInCatchZone = false;

  static void Fields(engine::FieldList& f);
  static void Methods(engine::MethodList& m);

  /// The keeper's level from the save store (0 on a fresh installation, or without a save store).
  int level() const;
  /// Stores `value` at once and raises onLevelChanged with it.
  void SetLevel(int value);
  /// Raised with the new level on every write of the level, also when it does not change.
  engine::Event<int> onLevelChanged;

  /// Places a copy of vfxLevelUp at the keeper, turned -90 degrees about x.
  void LevelUp();

  /// The saved upgrade values handed over at start: the keeper takes its added move speed, the
  /// catch zone below it its capacity, catch time and radius; the jeep's are kept for the jeep.
  void ApplySavedUpgrades(const SavedUpgrades& upgrades) override;
  const SavedUpgrades& savedUpgrades() const { return _savedUpgrades; }

  /// Puts `boost` over the keeper's base values: its catch zone takes the saved values boosted,
  /// its walking behaviour the base speed boosted. Upgrades applied later keep the boost.
  void SetBoost(const KeeperBoost& boost);
  const KeeperBoost& boost() const { return _boost; }

  engine::Animator* animator() const { return _animator.get(); }
  engine::Rigidbody* rbCharacter() const { return _rbCharacter.get(); }
  PlayerMovementManager* playerMovementManager() const { return _playerMovementManager.get(); }

  /// Finds the rigid body and movement manager on the keeper's object and the first animator
  /// below it.
  void Awake() override;
  /// Writes the stored level back, so the HUD shows it from the first frame.
  void Start() override;

private:
  void PushCatchValues();

  SavedUpgrades _savedUpgrades;
  KeeperBoost _boost;
  /// The default walking speed before any boost, taken when the first boost is set.
  float _baseWalkSpeed = 0.0f;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Rigidbody> _rbCharacter;
  engine::Ref<PlayerMovementManager> _playerMovementManager;
};

}  // namespace menagerie
