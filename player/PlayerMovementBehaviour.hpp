#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Object.hpp"

namespace engine {
class Camera;
class FloatingJoystick;
}  // namespace engine

namespace menagerie {

class Player;

/// One way of walking the keeper with the joystick, run once per physics step by the movement
/// manager. The keeper turns at once to face the joystick's direction as seen from the camera and
/// goes along its facing, at (INITIAL_SPEED + the keeper's move-speed upgrade) x deflection; a
/// deflection of 0.1 or less moves and turns nothing. Every step, moving or not, the animator
/// floats "SpeedX" and "SpeedY" follow the input's sideways and forward parts, damped over 0.1 s.
class PlayerMovementBehaviour {
public:
  PlayerMovementBehaviour(Player* player, engine::FloatingJoystick* joystick, engine::Camera* cam);
  virtual ~PlayerMovementBehaviour() = default;

  virtual void Enter() {}
  virtual void UpdatePhysics() { Move(); }
  virtual void Move();
  virtual void Exit() {}

  /// Base walking speed, units per second at full deflection; the speed boost scales it on the
  /// default behaviour.
  float INITIAL_SPEED = 8.0f;
  /// Largest turn per step, degrees: in practice the keeper faces the new way at once.
  static constexpr float SMOOTH_ROT = 1000.0f;
  /// Deflections up to this length are no input.
  static constexpr float DEAD_ZONE = 0.1f;
  static constexpr float ANIMATOR_DAMP_SECONDS = 0.1f;
  static constexpr const char* SPEED_X = "SpeedX";
  static constexpr const char* SPEED_Y = "SpeedY";

protected:
  /// (joystick horizontal, 0, joystick vertical), snapped as the joystick snaps.
  glm::vec3 Input() const;
  /// The keeper's walking speed at full deflection: INITIAL_SPEED plus its move-speed upgrade.
  float FullSpeed() const;
  /// Goes `deflection` (0..1) of full speed along the keeper's facing for one step.
  virtual void Advance(float deflection, float stepSeconds);
  void TurnTowards(glm::vec3 input);
  void Animate(glm::vec3 input, float stepSeconds);

  engine::Ref<Player> _player;
  engine::Ref<engine::FloatingJoystick> _joystick;
  engine::Ref<engine::Camera> _cam;
};

/// Walking on open ground.
class PMBDefault final : public PlayerMovementBehaviour {
public:
  using PlayerMovementBehaviour::PlayerMovementBehaviour;
};

/// Walking at half speed, on ground that needs skis or boots the keeper does not have.
class PMBSlow final : public PlayerMovementBehaviour {
public:
  using PlayerMovementBehaviour::PlayerMovementBehaviour;
  static constexpr float SPEED_FACTOR = 0.5f;

protected:
  void Advance(float deflection, float stepSeconds) override;
};

/// Sliding on ice without skates: the joystick pushes the keeper with a force instead of moving
/// it, so it speeds up and keeps sliding after release, slowed only by its body's drag.
class PMBFrozen final : public PlayerMovementBehaviour {
public:
  using PlayerMovementBehaviour::PlayerMovementBehaviour;
  /// Newtons per unit of speed at full deflection.
  static constexpr float FORCE_FACTOR = 10.0f;

protected:
  void Advance(float deflection, float stepSeconds) override;
};

}  // namespace menagerie
