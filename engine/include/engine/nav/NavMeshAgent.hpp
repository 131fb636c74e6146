#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.hpp"

namespace engine {

/// Moves its object over the navmesh towards a destination, steering around obstacles and other
/// agents (a DetourCrowd agent). While enabled it owns the object's x/z position (y is kept at 0)
/// and turns it towards the direction of travel; moving the transform by hand acts as a Warp.
///
/// Movement happens in the navigation step of each fixed step (after FixedUpdate, before physics).
/// A disabled agent neither moves nor holds a path. An agent whose position is off the navmesh is
/// put on the nearest point of it; on an empty navmesh agents stay where they are.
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

  /// Plans a path to `target` (moved to the nearest point on the navmesh when off it). False,
  /// with an error logged, when the agent is disabled, the target is not finite or no navmesh
  /// point is near it; false without a log when the navmesh is empty.
  bool SetDestination(glm::vec3 target);
  /// The point the agent heads for (on the navmesh), as last set.
  glm::vec3 destination() const { return destination_; }
  /// True from a successful SetDestination until the agent arrives within stoppingDistance of
  /// the end of its path, or comes to rest within its radius of it with other agents in the way
  /// (or the path is reset, the agent disabled, or no path exists).
  bool hasPath() const { return hasPath_; }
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
        "radius", &NavMeshAgent::radius)("isStopped", &NavMeshAgent::isStopped);
  }

private:
  friend class AgentCrowd;

  // Owned by the navigation module between OnEnable and OnDisable.
  int listSlot_ = -1;     // position in the module's agent list
  int crowdIndex_ = -1;   // -1 while not placed on the navmesh
  bool hasPath_ = false;
  bool pathRequested_ = false;  // the crowd still has to receive the destination
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  glm::vec3 placedAt_{0.0f};  // where the agent last put its transform
  float appliedSpeed_ = -1.0f;
  float appliedAcceleration_ = -1.0f;
  float appliedRadius_ = -1.0f;
  bool appliedStopped_ = false;
  bool finalApproach_ = false;  // within the crowd's slow-down distance of the end of the path
  bool appliedFinalApproach_ = false;
};

}  // namespace engine
