#include "world/Cam.hpp"

#include "engine/time/Time.hpp"

namespace menagerie {

void Cam::Awake() {
  KLBehaviour::Awake();
  if (Game* controller = game()) controller->onStateChanged.AddListener(this, &Cam::OnStateChange);
  if (vcam) {
    _framingFollow = vcam;
    baseDamping = vcam->damping;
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
  if (!vcamNoise) vcamNoise = vcam;
  if (vcamNoise) vcamNoise->noiseAmplitudeGain = _intensity;
  shakeTimerTotal = shakeTimer = _time;
  startingIntensity = _intensity;
}

void Cam::Update() {
  if (shakeTimer <= 0.0f) return;
  shakeTimer -= engine::Time::deltaTime();
  if (shakeTimer <= 0.0f && vcamNoise) vcamNoise->noiseAmplitudeGain = 0.0f;
}

}  // namespace menagerie
