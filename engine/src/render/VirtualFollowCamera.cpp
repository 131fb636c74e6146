/*
 * Eases a virtual camera toward a followed target in each late update, then has the live one drive
 * the main camera. Enabling registers it with the render module, whose list Live searches, and
 * disabling removes it. The smoothed pose in position_ and rotation_ is kept apart from the shake,
 * which is added only to the pose sent out, so shake never feeds back into the damping.
 */
#include "engine/render/VirtualFollowCamera.hpp"

#include <cmath>

#include "core/Angles.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace engine {
namespace {

// Damping times are how long a gap takes to shrink to 1% of itself: ln(100).
constexpr float kLogResidual = 4.60517019f;
// Three waves per channel, at unrelated rates, sum to a shake that never repeats visibly.
constexpr float kWaveRates[3] = {1.0f, 2.13f, 4.37f};
constexpr float kWaveWeights[3] = {0.55f, 0.3f, 0.15f};

// Exponential decay gives the same result at different frame rates while the target stands still:
// with 1 second of damping, a 0.5 second step leaves 10% of the gap and a second one leaves 1%.
float Damp(float current, float target, float dampingSeconds, float dt) {
  if (!(dampingSeconds > 0.0f)) return target;
  return target + (current - target) * std::exp(-kLogResidual * dt / dampingSeconds);
}

}  // namespace

VirtualFollowCamera* VirtualFollowCamera::Live() {
  RenderModule* module = RenderModule::Find();
  if (!module) return nullptr;
  VirtualFollowCamera* best = nullptr;
  for (VirtualFollowCamera* c : module->virtualCameras()) {
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->enableOrder_ > best->enableOrder_))
      best = c;
  }
  return best;
}

void VirtualFollowCamera::Awake() {
  for (float& phase : noisePhases_) phase = Random::Range(0.0f, kTau);
}

void VirtualFollowCamera::OnEnable() {
  RenderModule::Instance().Add(*this);
  snapPending_ = true;
}

void VirtualFollowCamera::OnDisable() {
  if (RenderModule* m = RenderModule::Find()) m->Remove(*this);
}

std::array<float, 6> VirtualFollowCamera::Noise(double time) const {
  std::array<float, 6> out{};
  const double rate = static_cast<double>(noiseFrequency) * noiseFrequencyGain;
  for (std::size_t channel = 0; channel < out.size(); ++channel) {
    float sum = 0.0f;
    for (std::size_t w = 0; w < 3; ++w) {
      // Wrapped in double so the shake stays smooth after hours of game time.
      const double cycles = std::fmod(time * rate * kWaveRates[w], 1.0);
      // The weights add up to 1, so a channel stays within -1 to 1 before the amplitudes scale it.
      sum += kWaveWeights[w] * std::sin(kTau * static_cast<float>(cycles) + noisePhases_[channel * 3 + w]);
    }
    out[channel] = sum;
  }
  return out;
}

void VirtualFollowCamera::LateUpdate() {
  Transform& own = transform();
  // A local pose that differs from the last one written means something else moved this object, so
  // smoothing restarts from there. Comparing local poses keeps a moving parent from counting as
  // such a change.
  const bool untouched = tracking_ && own.localPosition() == writtenPosition_ &&
                         own.localRotation() == writtenRotation_;
  if (!untouched) {
    position_ = own.position();
    rotation_ = own.rotation();
  }
  if (Transform* target = follow.get()) {
    const glm::vec3 goal = target->position() + followOffset;
    if (snapPending_ || !tracking_) {
      position_ = goal;
    } else {
      const float dt = Time::deltaTime();
      position_ = {Damp(position_.x, goal.x, damping.x, dt), Damp(position_.y, goal.y, damping.y, dt),
                   Damp(position_.z, goal.z, damping.z, dt)};
    }
  }
  // Cleared even without a target, so one assigned later is eased toward instead of jumped to.
  snapPending_ = false;
  tracking_ = true;

  own.SetPosition(position_);
  own.SetRotation(rotation_);
  if (Transform* target = lookAt.get()) {
    own.LookAt(target->position());
    rotation_ = own.rotation();
  }
  writtenPosition_ = own.localPosition();
  writtenRotation_ = own.localRotation();

  if (!isLive()) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  glm::vec3 position = position_;
  glm::quat rotation = rotation_;
  if (noiseAmplitudeGain != 0.0f) {
    const auto n = Noise(Time::time());
    const float move = noisePositionAmplitude * noiseAmplitudeGain;
    const float turn = noiseRotationAmplitude * noiseAmplitudeGain;
    position += rotation_ * glm::vec3(n[0], n[1], n[2]) * move;
    rotation = rotation_ * Transform::FromEuler(glm::vec3(n[3], n[4], n[5]) * turn);
  }
  Transform& out = camera->transform();
  out.SetPosition(position);
  out.SetRotation(rotation);
  // When this component sits on the main camera itself, the shaken pose has just replaced its own.
  // Recording it stops the next update from taking the shake for an outside move.
  if (&out == &own) {
    writtenPosition_ = own.localPosition();
    writtenRotation_ = own.localRotation();
  }
}

}  // namespace engine
