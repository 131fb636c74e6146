#include "nav/AgentSteering.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "nav/CrowdSim.hpp"

namespace engine {
namespace {

// Below this speed the direction of travel is too noisy to turn towards.
constexpr float kTurnMinSpeed = 0.05f;

struct AvoidanceQuality {
  ObstacleAvoidanceType type;
  unsigned char divisions;  // velocity directions sampled per ring
  unsigned char rings;
  unsigned char depth;  // refinements of the best sample
};

// Each step up samples more velocities round the agent: Medium, the default, costs about a
// quarter of Detour's own default per agent and still steers crowds of visitors past each other.
constexpr AvoidanceQuality kQualities[] = {
    {ObstacleAvoidanceType::Low, 5, 2, 1},
    {ObstacleAvoidanceType::Medium, 5, 2, 2},
    {ObstacleAvoidanceType::Good, 7, 2, 3},
    {ObstacleAvoidanceType::High, 7, 3, 3},
};

constexpr int kQualityCount = static_cast<int>(std::size(kQualities));

}  // namespace

void SetAvoidanceQualities(CrowdSim& crowd) {
  for (const AvoidanceQuality& q : kQualities) {
    for (const bool givesWay : {false, true}) {
      const int set = AvoidanceSet(q.type, givesWay);
      dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(set);
      params.adaptiveDivs = q.divisions;
      params.adaptiveRings = q.rings;
      params.adaptiveDepth = q.depth;
      if (givesWay) {
        // Looks further ahead and cares less for its own way, since the other will not swerve.
        params.horizTime *= 2.0f;
        params.weightDesVel *= 0.5f;
      }
      crowd.setObstacleAvoidanceParams(set, &params);
    }
  }
}

int AvoidanceSet(ObstacleAvoidanceType type, bool givesWay) {
  const int quality = static_cast<int>(type) - static_cast<int>(ObstacleAvoidanceType::Low);
  if (quality < 0 || quality >= kQualityCount) return -1;
  return givesWay ? quality + kQualityCount : quality;
}

float UnbrakedTopSpeed(float speed, float endDistance, float radius, float dt) {
  const float slowDown = radius * kNavSlowDownRadii;
  if (!(endDistance > 0.0f) || !(slowDown > 0.0f) || endDistance >= slowDown) return speed;
  // The crowd scales the top speed by endDistance / slowDown.
  const float wanted = std::min(speed, endDistance / dt);
  return wanted * slowDown / endDistance;
}

float YawOf(const Transform& transform) { return YawOf(transform.rotation()); }

float YawOf(glm::quat rotation) {
  const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(f.x, f.z));
}

float TurnedYaw(float yaw, glm::vec3 velocity, float maxDegrees) {
  if (glm::length(glm::vec2(velocity.x, velocity.z)) < kTurnMinSpeed || !(maxDegrees > 0.0f))
    return yaw;
  const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
  const float delta = std::remainder(wanted - yaw, 360.0f);
  return std::remainder(yaw + std::clamp(delta, -maxDegrees, maxDegrees), 360.0f);
}

void SetYaw(Transform& transform, float yaw) {
  transform.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace engine
