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

class CarriedCatchZone;
class JeepController;
class PlayerMovementManager;

/// The keeper the player walks around: the registry's PLAYER, tagged "Player". Its level lives
/// only in the save store; the HUD follows it through onLevelChanged. It bundles the keeper's
/// body (rigid body, animator, visible body object), its movement manager and its catch zone, and
/// jumps into and out of its jeep.
///
/// On foot: movement manager on, body dynamic and shown. Jumping in: kinematic, manager off,
/// parented to the jeep, model shrinking. Riding: body hidden, the jeep's playerIsInJeep set.
/// Jumping out: body shown, parented to the game controller, model growing, kinematic until it
/// lands.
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
  /// The keeper's jeep: the one boarded last, or else the one enabled last. The keeper's jump
  /// listeners are always on this jeep's enter and exit events.
  engine::Ref<JeepController> jeepController;

  /// Height and seconds of the jumps into and out of the jeep.
  static constexpr float JUMP_HEIGHT = 2.0f;
  static constexpr float JUMP_SECONDS = 0.5f;
  /// Where the keeper lands on leaving the jeep: this far from it towards world -z, whichever
  /// way the jeep faces.
  static constexpr float EXIT_DISTANCE = 3.0f;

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

  /// Makes `jeep` the keeper's jeep, moving the jump listeners over to it; an ordinary jeep
  /// takes the saved jeep upgrades once they are loaded.
  void TakeJeep(JeepController& jeep);
  /// On the jeep's OnEnterJeep: jumps aboard, into the super jeep at once, into the ordinary one
  /// once the interstitial asked for first has closed (or was not shown).
  void JumpIntoJeep();
  /// On the jeep's OnExitJeep: jumps off, landing EXIT_DISTANCE towards world -z of the jeep.
  void JumpOutJeep();

  /// The saved upgrade values handed over at start: the keeper takes its added move speed, the
  /// catch zone below it its capacity, catch time and radius; the jeep's are kept for the jeep.
  void ApplySavedUpgrades(const SavedUpgrades& upgrades) override;
  /// The keeper's catch zone, the first below it.
  CarriedCatchZone* playerCatch() const;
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
  /// Takes the jump listeners off the jeep.
  void OnDestroy() override;

private:
  void PushCatchValues();

  SavedUpgrades _savedUpgrades;
  KeeperBoost _boost;
  /// The default walking speed before any boost, taken when the first boost is set.
  float _baseWalkSpeed = 0.0f;

  void ListenTo(JeepController* jeep);
  void JumpIn();
  engine::Transform* model() const;

  bool _upgradesLoaded = false;
  engine::Ref<JeepController> _listenedJeep;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Rigidbody> _rbCharacter;
  engine::Ref<PlayerMovementManager> _playerMovementManager;
};

}  // namespace menagerie
