#pragma once

namespace engine {
class Camera;
class VirtualFollowCamera;
}  // namespace engine

namespace menagerie {

/// Implemented by the follow camera of the registry slot CAM, so the keeper and the jeep below
/// it can steer by the view and switch what it follows.
class GameView {
public:
  /// The main game camera: joystick directions are taken relative to it. Null when not authored.
  virtual engine::Camera* gameCamera() const = 0;
  /// The virtual camera that follows the keeper or the jeep. Null when not authored.
  virtual engine::VirtualFollowCamera* followCamera() const = 0;

protected:
  ~GameView() = default;
};

}  // namespace menagerie
