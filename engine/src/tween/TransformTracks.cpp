#include "tween/TransformTracks.hpp"

#include <cmath>

#include "engine/scene/Transform.hpp"

namespace engine {

void JumpTrack::Begin(bool relative) {
  start_ = transform_->position();
  if (relative) end_ = start_ + end_;
}

void JumpTrack::Apply(float eased, float linear, float cycles) {
  glm::vec3 from = start_;
  glm::vec3 to = end_;
  if (cycles != 0.0f) {
    const glm::vec3 change = end_ - start_;
    from = start_ + change * cycles;
    to = from + change;
  }
  glm::vec3 p = from * (1.0f - eased) + to * eased;
  // Each hop's arc runs on raw time, not the ease, so the hops keep equal length; at the end
  // `hops` is a whole number and the arc is exactly 0.
  const float hops = linear * static_cast<float>(jumps_);
  const float phase = hops - std::floor(hops);
  p.y += power_ * 4.0f * phase * (1.0f - phase);
  transform_->SetPosition(p);
}

void RotateTrack::Begin(bool relative) {
  start_ = transform_->rotation();
  if (relative) end_ = end_ * start_;
  // q and -q are the same rotation; the one nearer the start is the short way round.
  if (glm::dot(start_, end_) < 0.0f) end_ = -end_;
}

void RotateTrack::Apply(float eased, float, float cycles) {
  // slerp extrapolates along the same great circle, which is what incremental loops and
  // overshooting eases need.
  transform_->SetRotation(glm::slerp(start_, end_, cycles + eased));
}

void RotateByTrack::Begin(bool) { start_ = Transform::ToEuler(transform_->rotation()); }

void RotateByTrack::Apply(float eased, float, float cycles) {
  transform_->SetRotation(Transform::FromEuler(start_ + by_ * (cycles + eased)));
}

}  // namespace engine
