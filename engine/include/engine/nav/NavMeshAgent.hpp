#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <utility>

#include "engine/scene/Component.hpp"
#include "engine/scene/FieldTraits.hpp"

namespace engine {

/// How carefully an agent steers around other agents and nearby walls. The better settings
/// sample more candidate velocities per step and cost more; None samples none: the agent just
/// follows its path and only the crowd's overlap resolution keeps it out of others.
enum class ObstacleAvoidanceType { None, Low, Medium, Good, High };

template <>
struct EnumNames<ObstacleAvoidanceType> {
  static constexpr std::pair<ObstacleAvoidanceType, const char*> values[] = {
      {ObstacleAvoidanceType::None, "None"},
      {ObstacleAvoidanceType::Low, "Low"},
      {ObstacleAvoidanceType::Medium, "Medium"},
      {ObstacleAvoidanceType::Good, "Good"},
      {ObstacleAvoidanceType::High, "High"}};
};

/// Moves its object over the navmesh towards a destination, steering around obstacles and other
/// agents (Detour path corridors and sampled-velocity avoidance). While enabled, and while
/// updatePosition is on, it owns the object's x/z position (y is kept at 0); moving the
/// transform by hand acts as a Warp that keeps the path. While updateRotation is on it turns the object towards the direction of travel.
///
/// The agent is simulated in the navigation step of each fixed step (after FixedUpdate, before
/// physics), where the transform gets the simulated pose. After the frame's fixed steps the
/// transform is carried on from that pose at the agent's velocity over the time since the last
/// fixed step, so a walking agent moves every frame at any frame rate.
/// A disabled agent neither moves nor holds a path. An agent whose position is off the navmesh is
/// put on the nearest point of it; on an empty navmesh agents stay where they are.
///
/// An agent without a path that has stood still for a moment, with nothing moving near it, rests:
/// it costs next to nothing per step until it is given a destination, moved, warped, approached
/// by a walking agent, or the navmesh under it changes.
class NavMeshAgent : public Behaviour {
public:
  /// Top speed along the path, metres per second. 0 holds the agent still but keeps its path.
  float speed = 3.5f;
  /// Metres per second squared; high so that the top speed is reached within a few fixed steps.
  float acceleration = 40.0f;
  /// Degrees per second at which the object turns towards the direction of travel.
  float angularSpeed = 360.0f;
  /// The path is done (hasPath turns false) once the agent is this close to its end, in metres.
  float stoppingDistance = 0.0f;
  /// Metres; other agents keep this far from the agent's centre. The navmesh itself keeps every
  /// agent NavMesh::kAgentRadius away from walls and obstacles.
  float radius = 0.5f;
  /// Holds the agent still, keeping its path, until cleared.
  bool isStopped = false;
  /// Off: the agent is simulated (nextPosition, velocity, arrival) but never writes the
  /// transform, and moving the transform is no Warp. Turned on again, the agent goes on from
  /// where the transform is then, keeping its path, at the next fixed step.
  bool updatePosition = true;
  /// Off: the agent never turns the transform.
  bool updateRotation = true;
  /// On: the agent slows down over the last two radii of its path (a metre at the default
  /// radius) and comes to rest at its end. Off: full speed until the end, where it stops dead.
  bool autoBraking = true;
  /// None also leaves out the push away from neighbours: only overlaps are resolved, and the
  /// agent looks no further for neighbours than it can reach in a step.
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::Medium;
  /// 0 to 99, lower is more important. An agent does not steer around neighbours less important
  /// than itself (they give way to it); agents of equal priority share the avoiding.
  int avoidancePriority = 50;

  /// Plans a path to `target` (moved to the nearest point on the navmesh when off it). False,
  /// with an error logged, when the agent is disabled, the target is not finite or no navmesh
  /// point is near it; false without a log when the navmesh is empty.
  bool SetDestination(glm::vec3 target);
  /// The point the agent heads for (on the navmesh), as last set.
  glm::vec3 destination() const { return destination_; }
  /// True from a successful SetDestination until the agent arrives within stoppingDistance of
  /// the end of its path, or gets no closer to it for a quarter of a second within two radii of
  /// it with other agents in the way (or the path is reset, the agent disabled, or no path
  /// exists).
  bool hasPath() const { return hasPath_; }
  /// True while the path to the destination is still being planned (from SetDestination until
  /// the crowd has a path, normally one to a few fixed steps); hasPath is true meanwhile.
  bool pathPending() const;
  /// True while the agent stands on the navmesh: enabled, on an active object, with a navmesh
  /// to stand on.
  bool isOnNavMesh() const;
  /// Where the agent is on the navmesh as of its last fixed step; the transform follows it while
  /// updatePosition is on.
  glm::vec3 nextPosition() const { return simulated_; }
  /// True while the agent rests (see above): no path, standing still, nothing moving near it.
  bool isResting() const { return resting_; }
  /// Metres per second, in the ground plane; zero while not moving.
  glm::vec3 velocity() const { return velocity_; }
  /// Metres along the path to its end; the straight distance while the path is still being
  /// planned; 0 without a path.
  float remainingDistance() const;
  /// Moves the agent at once to the navmesh point nearest `position` and clears its path.
  /// On a disabled agent only the transform moves. False when `position` is not finite or no
  /// navmesh point is near it (the agent then stays).
  bool Warp(glm::vec3 position);
  /// Clears the path; the agent stops where it is.
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("speed", &NavMeshAgent::speed)("acceleration", &NavMeshAgent::acceleration)(
        "angularSpeed", &NavMeshAgent::angularSpeed)("stoppingDistance",
                                                     &NavMeshAgent::stoppingDistance)(
        "radius", &NavMeshAgent::radius)("isStopped", &NavMeshAgent::isStopped)(
        "updatePosition", &NavMeshAgent::updatePosition)("updateRotation",
                                                         &NavMeshAgent::updateRotation)(
        "autoBraking", &NavMeshAgent::autoBraking)("obstacleAvoidanceType",
                                                   &NavMeshAgent::obstacleAvoidanceType)(
        "avoidancePriority", &NavMeshAgent::avoidancePriority);
  }

private:
  friend class AgentCrowd;

  // Owned by the navigation module between OnEnable and OnDisable.
  int listSlot_ = -1;     // position in the module's agent list
  int crowdIndex_ = -1;   // -1 while not in the crowd: off the navmesh, or resting
  bool resting_ = false;  // at rest on the navmesh, out of the crowd until something wakes it
  int stillSteps_ = 0;    // fixed steps in a row it stood still without a path
  float closestToEnd_ = 0.0f;  // nearest it came to the end of its path while others were near
  int stuckSteps_ = 0;         // fixed steps in a row it came no nearer
  bool hasPath_ = false;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  glm::vec3 simulated_{0.0f};  // the crowd's position as of the last fixed step
  float yaw_ = 0.0f;           // degrees; the heading the agent turned to in the last fixed step
  glm::vec3 writtenAt_{0.0f};  // where the agent last put its transform
  float drawnAhead_ = 0.0f;    // metres the transform was carried on past simulated_
  // The transform's rotation once the agent last turned it, and the yaw it turned it to: while
  // the rotation is still this one the transform was not turned by hand.
  glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float givenYaw_ = 0.0f;
  bool followsTransform_ = true;  // updatePosition as the last fixed step found it
  // The authored settings as last read, and what the crowd uses for them (bad values are
  // replaced and reported once, when read).
  float appliedSpeed_ = -1.0f;
  float appliedAcceleration_ = -1.0f;
  float appliedRadius_ = -1.0f;
  int appliedPriority_ = -1;
  float checkedSpeed_ = 0.0f;
  float checkedAcceleration_ = 0.0f;
  float checkedRadius_ = 0.0f;
  int checkedPriority_ = 50;
  // Straight metres to the end of the path once it is among the crowd's corners, else -1.
  float endDistance_ = -1.0f;
  bool finalApproach_ = false;  // within the crowd's slow-down distance of the end of the path
  bool givesWay_ = false;       // a more important neighbour was near at the last step
  bool holdsCourse_ = false;    // only less important neighbours were near at the last step
  int stillBefore_ = 0;         // stillSteps_ before the last step counted it
  bool nested_ = false;         // below another agent, whose pose is written in the same pass
};

}  // namespace engine
