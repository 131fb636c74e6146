#pragma once
#include <glm/glm.hpp>

#include <cmath>

#include "engine/nav/NavMeshAgent.hpp"

// What the crowd's bookkeeping (AgentCrowd.cpp) and its step (AgentCrowdStep.cpp) both measure
// agents by.
namespace engine::crowd_measures {

// Seconds of a walking agent's travel within which a resting agent is woken to make way.
inline constexpr float kWakeLookAhead = 0.5f;

// NaN equals NaN here, so a bad field is reported once rather than every step.
inline bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// sqrt(a² + b²), rounded once from double as the C library's hypotf rounds it, without the call
// and its care for overflow, which speeds and metres never come near.
inline float Hypot(float a, float b) {
  const double aa = a;
  const double bb = b;
  return static_cast<float>(std::sqrt(aa * aa + bb * bb));
}

inline float Distance2D(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

inline glm::vec3 Ground(const float* p) { return glm::vec3(p[0], 0.0f, p[2]); }

inline bool Avoids(const NavMeshAgent& agent) {
  return agent.obstacleAvoidanceType != ObstacleAvoidanceType::None;
}

}  // namespace engine::crowd_measures
