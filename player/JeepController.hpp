#pragma once
#include <vector>

#include "core/KLBehaviour.hpp"
#include "core/SavedUpgrades.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/Object.hpp"

namespace engine {
class FloatingJoystick;
class Rigidbody;
class Transform;
}  // namespace engine

namespace menagerie {

class CarriedCatchZone;
class Parking;

/// A drivable jeep, tagged "Jeep", standing in its own parking area. From its entry zone the keeper
/// gets in (EnterJeep), jumps aboard, and the joystick then drives it: no dead zone, at
/// (INITIAL_SPEED + addedMoveSpeedInCatchZone) x deflection along its facing, turning towards the
/// joystick's direction (seen from the camera) at SMOOTH_ROT degrees per second, wheels spinning.
/// It carries its own catch zone, switched on by OnEnterJeep; on leaving (ExitJeep) the zone's
/// animals go over to the keeper.
///
/// States: parked and empty; being entered (after EnterJeep: the camera follows it, the keeper's
/// jump is under way); driven (playerIsInJeep); parked and empty again after ExitJeep. It moves
/// only while driven and the game is Playing.
class JeepController : public KLBehaviour {
public:
  /// Units per second at full deflection, before the added speed.
  static constexpr float INITIAL_SPEED = 8.0f;
  /// Degrees per second.
  static constexpr float SMOOTH_ROT = 600.0f;
  /// Degrees a wheel turns per second at full deflection.
  static constexpr float WHEEL_SPIN = 580.0f;
  /// Size of the puff left where the jeep vanishes when sent back to its parking spot.
  static constexpr float POOF_SCALE = 3.0f;

  /// Units per second added to the base speed at all times: the saved jeep-speed upgrade on the
  /// ordinary jeep; the super jeep keeps the value of its scene.
  float addedMoveSpeedInCatchZone = 3.0f;
  /// True while the keeper rides: set when its jump in lands, cleared on exit.
  bool playerIsInJeep = false;
  /// The super jeep: no advertisement before boarding, and the saved upgrades pass it by.
  bool isJeep4K = false;
  /// Turned about their own x axes while driving.
  std::vector<engine::Ref<engine::Transform>> wheelsTransform;
  /// Puff template placed where the jeep vanishes in DepopTheJeep.
  engine::Ref<engine::GameObject> spawnPoofVFX;
  /// The parking area this jeep belongs to. When not authored the jeep takes the nearest active
  /// one in the scene that no other jeep holds yet.
  engine::Ref<Parking> parking;

  /// Raised when the keeper gets in: the keeper jumps aboard, the jeep's catch zone switches on.
  engine::Event<> OnEnterJeep;
  /// Raised when the keeper gets out: the keeper jumps off, the jeep's catch zone switches off and
  /// hands its animals over.
  engine::Event<> OnExitJeep;

  static void Fields(engine::FieldList& f);
  static void Methods(engine::MethodList& m);

  /// Becomes the keeper's jeep, raises OnEnterJeep, takes the keeper's collider away and the
  /// camera over. The keeper's jump, once landed, sets playerIsInJeep.
  void EnterJeep();
  /// Raises OnExitJeep and gives the camera back to the keeper (its collider comes back when it
  /// lands).
  void ExitJeep();
  /// With the keeper aboard only: a puff where the jeep stands, the keeper out, and the jeep back
  /// on its parking spot.
  void DepopTheJeep();

  /// Takes the saved jeep upgrades: the added speed here, capacity, catch time and radius on the
  /// jeep's catch zone. The super jeep ignores them.
  void ApplySavedUpgrades(const CatcherUpgrades& upgrades);

  /// The jeep's catch zone, the first below it.
  CarriedCatchZone* jeepCatcher() const;

  /// Finds the rigid body, the on-screen joystick ("nojoy" when none) and the catch zone.
  void Awake() override;
  /// Becomes the keeper's jeep and settles in its parking area.
  void OnEnable() override;
  void FixedUpdate() override;

private:
  void Drive();
  void TakeParking();
  void DisableKeeperCollider() const;
  void FollowWithCamera(engine::Transform& target) const;

  engine::Ref<engine::FloatingJoystick> _joystick;
  engine::Ref<engine::Rigidbody> _rb;
  // The catch zone is a component of a layer above; kept as its behaviour.
  engine::Ref<engine::Behaviour> _jeepCatcher;
};

}  // namespace menagerie
