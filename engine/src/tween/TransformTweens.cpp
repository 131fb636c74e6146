/*
 * Builds tweens that animate a Transform's position, height, scale and rotation. Each function
 * checks its end value, wraps it in a track and hands that to MakeTween with the Transform as
 * target; a refused value gives back a default Tween instead. Nothing is read from the Transform
 * here: the track's Begin does that when the tween starts, and Apply writes as it plays. The
 * tracks keep a raw pointer, which rests on the tween module calling them only while the target is
 * alive.
 */
#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "tween/TransformTracks.hpp"
#include "tween/TweenFactory.hpp"

namespace engine::Tweens {
namespace {

using PositionGetter = glm::vec3 (Transform::*)() const;
using PositionSetter = void (Transform::*)(glm::vec3);

Tween HeightTween(const char* what, Transform& transform, PositionGetter get, PositionSetter set, float end,
                  float duration) {
  if (!CheckEndValue(what, end)) return Tween();
  Transform* t = &transform;
  return MakeTween(what, t,
                   std::make_unique<ValueTrack<float>>(
                       [t, get] { return (t->*get)().y; },
                       [t, get, set](float y) {
                         // The whole position is read afresh at every write, so another tween may
                         // change x and z meanwhile. If y has reached 5 and other code has moved x
                         // to 3, this writes (3, 5, z).
                         glm::vec3 p = (t->*get)();
                         p.y = y;
                         (t->*set)(p);
                       },
                       end),
                   duration);
}

}  // namespace

Tween Move(Transform& transform, glm::vec3 end, float duration) {
  if (!CheckEndValue("Tweens::Move", end)) return Tween();
  Transform* t = &transform;
  return MakeTween("Tweens::Move", t,
                   std::make_unique<ValueTrack<glm::vec3>>(
                       [t] { return t->position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, end),
                   duration);
}

Tween MoveLocal(Transform& transform, glm::vec3 end, float duration) {
  if (!CheckEndValue("Tweens::MoveLocal", end)) return Tween();
  Transform* t = &transform;
  return MakeTween("Tweens::MoveLocal", t,
                   std::make_unique<ValueTrack<glm::vec3>>(
                       [t] { return t->localPosition(); },
                       [t](glm::vec3 p) { t->SetLocalPosition(p); }, end),
                   duration);
}

Tween MoveY(Transform& transform, float end, float duration) {
  return HeightTween("Tweens::MoveY", transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Tween MoveLocalY(Transform& transform, float end, float duration) {
  return HeightTween("Tweens::MoveLocalY", transform, &Transform::localPosition, &Transform::SetLocalPosition, end,
                     duration);
}

Tween Jump(Transform& transform, glm::vec3 end, float jumpPower, int numJumps, float duration) {
  if (!CheckEndValue("Tweens::Jump", end)) return Tween();
  // Zero and negative heights pass; only infinities and NaN are refused.
  if (!std::isfinite(jumpPower)) {
    Debug::LogError("Tweens::Jump: the jump height must be finite, got {}; no tween made",
                    jumpPower);
    return Tween();
  }
  // A bad count is corrected, not refused: 0 or -2 logs an error and the tween still plays with
  // one hop.
  if (numJumps < 1) {
    Debug::LogError("Tweens::Jump: the number of jumps must be at least 1, got {}; using 1",
                    numJumps);
    numJumps = 1;
  }
  return MakeTween("Tweens::Jump", &transform,
                   std::make_unique<JumpTrack>(transform, end, jumpPower, numJumps), duration);
}

Tween Scale(Transform& transform, glm::vec3 end, float duration) {
  if (!CheckEndValue("Tweens::Scale", end)) return Tween();
  Transform* t = &transform;
  return MakeTween("Tweens::Scale", t,
                   std::make_unique<ValueTrack<glm::vec3>>(
                       [t] { return t->localScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); },
                       end),
                   duration);
}

Tween Rotate(Transform& transform, glm::quat end, float duration) {
  if (!CheckEndValue("Tweens::Rotate", end)) return Tween();
  const float length = glm::length(end);
  // The negated comparison would refuse a NaN length too. What passes is divided to unit length
  // below: a quaternion of length 2 has each component halved.
  if (!(length > 1e-6f)) {
    Debug::LogError("Tweens::Rotate: the end rotation is a zero quaternion; no tween made");
    return Tween();
  }
  return MakeTween("Tweens::Rotate", &transform,
                   std::make_unique<RotateTrack>(transform, end / length), duration);
}

// The angles are a change, not a target, so 720 degrees about one axis makes two turns, which an
// end quaternion could not tell from none.
Tween RotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration) {
  if (!CheckEndValue("Tweens::RotateBy", eulerDegrees)) return Tween();
  return MakeTween("Tweens::RotateBy", &transform,
                   std::make_unique<RotateByTrack>(transform, eulerDegrees), duration);
}

}  // namespace engine::Tweens
