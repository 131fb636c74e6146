#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tween/TweenTrack.hpp"

namespace engine {

class Transform;

/// World position along a straight line plus `jumps` parabolic hops of height `power`.
class JumpTrack final : public TweenTrack {
public:
  JumpTrack(Transform& transform, glm::vec3 end, float power, int jumps)
      : transform_(&transform), start_(end), end_(end), power_(power), jumps_(jumps) {}
  void Begin(bool relative) override;
  void Apply(float eased, float linear, float cycles) override;

private:
  Transform* transform_;
  glm::vec3 start_;
  glm::vec3 end_;
  float power_;
  int jumps_;
};

/// World rotation along the shorter great circle from the start to the end.
class RotateTrack final : public TweenTrack {
public:
  RotateTrack(Transform& transform, glm::quat end) : transform_(&transform), end_(end) {}
  void Begin(bool relative) override;
  void Apply(float eased, float linear, float cycles) override;

private:
  Transform* transform_;
  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat end_;
};

/// World rotation by Euler angles added to the start's, so whole turns are not lost.
class RotateByTrack final : public TweenTrack {
public:
  RotateByTrack(Transform& transform, glm::vec3 degrees) : transform_(&transform), by_(degrees) {}
  void Begin(bool relative) override;
  void Apply(float eased, float linear, float cycles) override;

private:
  Transform* transform_;
  glm::vec3 start_{0.0f};
  glm::vec3 by_;
};

}  // namespace engine
