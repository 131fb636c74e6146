#include "world/Cam.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/time/Time.hpp"

namespace menagerie {

void Cam::Awake() {
  KLBehaviour::Awake();
  if (Game* controller = game()) controller->onStateChanged.AddListener(this, &Cam::OnStateChange);
  if (vcam) {
    _framingFollow = vcam;
    baseDamping = vcam->damping;
    // The rig is one template for every map scene, so the keeper it follows comes from the registry.
    if (!vcam->follow) {
      if (KLBehaviour* keeper = PLAYER.get()) vcam->follow = &keeper->transform();
    }
  }
}

void Cam::OnDestroy() {
  if (Game* controller = game()) controller->onStateChanged.RemoveListener(this, &Cam::OnStateChange);
  KLBehaviour::OnDestroy();
}

void Cam::OnStateChange(Game::States state) {
  if (state == Game::States::Playing) SetDamping(baseDamping);
}

void Cam::OnReset() {
  KLBehaviour::OnReset();
  SetDamping(glm::vec3(0.0f));
}

void Cam::SetDamping(glm::vec3 damping) {
  if (_framingFollow) _framingFollow->damping = damping;
}

void Cam::CamShake(float _intensity, float _time) {
  if (!std::isfinite(_intensity) || !std::isfinite(_time)) {
    engine::Debug::LogError("Cam.CamShake on \"{}\": intensity {} for {} s (expected finite numbers); no shake",
                            gameObject().name(), _intensity, _time);
    return;
  }
  if (!vcamNoise) vcamNoise = vcam;
  shakeTimerTotal = shakeTimer = _time;
  startingIntensity = _intensity;
  // A shake of no time is over before it starts; left on, its gain would never be cleared.
  if (vcamNoise) vcamNoise->noiseAmplitudeGain = _time > 0.0f ? _intensity : 0.0f;
}

void Cam::Update() {
  if (shakeTimer <= 0.0f) return;
  shakeTimer -= engine::Time::deltaTime();
  if (shakeTimer <= 0.0f && vcamNoise) vcamNoise->noiseAmplitudeGain = 0.0f;
}

}  // namespace menagerie
