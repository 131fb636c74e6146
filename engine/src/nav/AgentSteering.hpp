#pragma once
#include <DetourCrowd.h>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshAgent.hpp"

namespace engine {

class CrowdSim;
class Transform;

/// The crowd slows an agent down over this many of its radii before the end of its path.
inline constexpr float kNavSlowDownRadii = 2.0f;

/// Gives `crowd` two obstacle-avoidance parameter sets per ObstacleAvoidanceType but None: one
/// for agents that share the avoiding with their neighbours, one for agents giving way to a more
/// important neighbour that holds its course.
void SetAvoidanceQualities(CrowdSim& crowd);
/// The crowd's parameter set for `type`; -1 for None (and anything out of range).
int AvoidanceSet(ObstacleAvoidanceType type, bool givesWay);

/// The top speed to hand the crowd so that an agent `endDistance` metres from the end of its
/// path, inside the crowd's slow-down distance, keeps `speed` instead of braking, yet lands on
/// the end rather than past it in a step of `dt` seconds.
float UnbrakedTopSpeed(float speed, float endDistance, float radius, float dt);

/// Degrees about +y of the transform's forward axis, 0 along +z.
float YawOf(const Transform& transform);
float YawOf(glm::quat rotation);
/// `yaw` turned by at most `maxDegrees` towards the direction of `velocity` (unchanged when the
/// agent hardly moves).
float TurnedYaw(float yaw, glm::vec3 velocity, float maxDegrees);
void SetYaw(Transform& transform, float yaw);

}  // namespace engine
