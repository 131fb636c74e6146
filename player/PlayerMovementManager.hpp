#pragma once
#include <memory>

#include "core/KLBehaviour.hpp"
#include "engine/scene/Object.hpp"
#include "player/PlayerMovementBehaviour.hpp"

namespace engine {
class FloatingJoystick;
}

namespace menagerie {

/// Runs the keeper's current movement behaviour every physics step while the game is Playing.
/// The equipment areas switch between walking, slow walking and sliding; the speed boost scales
/// the default behaviour. Disabled while the keeper rides the jeep.
class PlayerMovementManager : public KLBehaviour {
public:
  /// Makes `_PMB` current: Exit of the old one, then Enter of the new. With none, the default
  /// behaviour becomes current and only its Enter runs.
  void SetPlayerMovement(PlayerMovementBehaviour* _PMB);
  /// Selects the sliding behaviour; for scene bindings.
  void SetFrozen() { SetPlayerMovement(frozenMovement()); }

  PlayerMovementBehaviour* actualMovementBehaviour() const { return _actualMovementBehaviour; }
  /// Null until Start has built the behaviours.
  PMBDefault* defaultMovement() const { return _defaultMovement.get(); }
  PMBFrozen* frozenMovement() const { return _frozenMovement.get(); }
  PMBSlow* slowMovement() const { return _slowMovement.get(); }

  /// Finds the on-screen joystick among the game controller's active children ("nojoy" when none).
  void Awake() override;
  /// Builds the three behaviours over the keeper, the joystick and the game camera, default current.
  void Start() override;
  void FixedUpdate() override;

  static void Methods(engine::MethodList& m);

private:
  engine::Ref<engine::FloatingJoystick> _joystick;
  std::unique_ptr<PMBFrozen> _frozenMovement;
  std::unique_ptr<PMBDefault> _defaultMovement;
  std::unique_ptr<PMBSlow> _slowMovement;
  PlayerMovementBehaviour* _actualMovementBehaviour = nullptr;  // one of the three above
};

}  // namespace menagerie
