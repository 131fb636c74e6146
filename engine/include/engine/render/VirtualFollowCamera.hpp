#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

/// Places the main camera relative to a follow target, with per-axis damping, an optional
/// look-at target and a shake. Of all enabled virtual cameras the one with the highest priority
/// is live (the one enabled last among equals): in its LateUpdate it moves Camera::main() to
/// its pose. Every virtual camera, live or not, keeps tracking its target, so switching is
/// seamless; its own object is moved to the unshaken pose.
///
/// Without a follow target the virtual camera stays where its object is; without a look-at
/// target it keeps its object's rotation.
class VirtualFollowCamera : public Behaviour {
public:
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  /// World-space offset from the follow target to the camera, in metres.
  glm::vec3 followOffset{0.0f, 12.0f, -9.0f};
  /// Per world axis (x, y, z): seconds the camera takes to close 99% of a gap to its target
  /// position. 0 snaps that axis.
  glm::vec3 damping{0.5f, 0.5f, 0.5f};
  /// Scales the shake; 0 (the default) holds the view still. Tween it to shake the view.
  float noiseAmplitudeGain = 0.0f;
  /// Scales how fast the shake moves.
  float noiseFrequencyGain = 1.0f;
  /// Shake at a gain of 1: metres of movement and degrees of turn at most, and its base rate in
  /// cycles per second.
  float noisePositionAmplitude = 0.15f;
  float noiseRotationAmplitude = 1.5f;
  float noiseFrequency = 2.0f;
  int priority = 10;

  /// The live virtual camera, or nullptr when none is enabled.
  static VirtualFollowCamera* Live();
  bool isLive() const { return Live() == this; }

  /// The next LateUpdate puts the camera on its target pose without damping (after a target
  /// teleports, or a scene starts).
  void Snap() { snapPending_ = true; }
  /// The damped position before shake, in world metres.
  glm::vec3 dampedPosition() const { return position_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("follow", &VirtualFollowCamera::follow)("lookAt", &VirtualFollowCamera::lookAt)(
        "followOffset", &VirtualFollowCamera::followOffset)("damping", &VirtualFollowCamera::damping)(
        "noiseAmplitudeGain", &VirtualFollowCamera::noiseAmplitudeGain)(
        "noiseFrequencyGain", &VirtualFollowCamera::noiseFrequencyGain)(
        "noisePositionAmplitude", &VirtualFollowCamera::noisePositionAmplitude)(
        "noiseRotationAmplitude", &VirtualFollowCamera::noiseRotationAmplitude)(
        "noiseFrequency", &VirtualFollowCamera::noiseFrequency)("priority",
                                                                &VirtualFollowCamera::priority);
  }

private:
  friend class RenderModule;

  /// Shake in -1..1 for each of three position and three rotation channels.
  std::array<float, 6> Noise(double time) const;

  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The local pose last written to our own transform: when it is still there, nobody else
  // moved it and the unshaken pose is ours to continue from.
  glm::vec3 writtenPosition_{0.0f};
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool tracking_ = false;
  bool snapPending_ = true;
  std::array<float, 18> noisePhases_{};  // three waves per channel
  long enableOrder_ = 0;
};

}  // namespace engine
