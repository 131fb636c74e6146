#pragma once
#include <glm/glm.hpp>

#include "core/Game.hpp"
#include "core/GameView.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualFollowCamera.hpp"

namespace menagerie {

/// The follow camera of the registry slot CAM: the main camera, the camera of world-space
/// panels and the virtual camera that follows the keeper or the jeep. The follow damping is zero
/// from a reset (the view snaps onto the keeper at home) until play begins, when the damping
/// authored on the virtual camera comes back. It can also shake the view for a while.
class Cam : public KLBehaviour, public GameView {
public:
  engine::Ref<engine::Camera> klCamera;
  engine::Ref<engine::Camera> cameraWorldUI;
  engine::Ref<engine::VirtualFollowCamera> vcam;

  /// Seconds per axis, as authored on the virtual camera; read at creation.
  glm::vec3 baseDamping{0.0f};
  /// Seconds of shaking left, and the length and noise gain of the current shake.
  float shakeTimer = 0.0f;
  float shakeTimerTotal = 0.0f;
  float startingIntensity = 0.0f;

  /// Also starts listening to the game controller's state changes.
  void Awake() override;
  void OnDestroy() override;
  /// Back to the authored damping when play begins; other states change nothing.
  void OnStateChange(Game::States state);
  void OnReset() override;
  void Update() override;

  /// Sets the follow damping (seconds per axis); does nothing without a virtual camera.
  void SetDamping(glm::vec3 damping);
  /// Shakes the view with noise gain `_intensity` for `_time` seconds of game time, then stops
  /// at once; replaces a shake still running. A time of 0 or less stops any shake; numbers that
  /// are not finite are reported and ignored.
  void CamShake(float _intensity, float _time);

  engine::Camera* gameCamera() const override { return klCamera.get(); }
  engine::VirtualFollowCamera* followCamera() const override { return vcam.get(); }

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("klCamera", &Cam::klCamera, engine::kRequired)("cameraWorldUI", &Cam::cameraWorldUI)("vcam", &Cam::vcam);
  }

private:
  // The virtual camera carries both the damped follow and the noise; these are the parts of it
  // this component drives, the first found at creation and the second at the first shake.
  engine::Ref<engine::VirtualFollowCamera> _framingFollow;
  engine::Ref<engine::VirtualFollowCamera> vcamNoise;
};

}  // namespace menagerie
