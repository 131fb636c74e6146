/*
 * Connects an agent component to the crowd: enabling adds it, disabling removes it, and the path
 * calls are checked here and then handed on. Calls that need the agent placed on the mesh run
 * Sync() first. Path readings depend on hasPath_ and give false or zero without it.
 */
#include "engine/nav/NavMeshAgent.hpp"

#include <cmath>

#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "nav/NavigationModule.hpp"

namespace engine {
namespace {

}  // namespace

void NavMeshAgent::OnEnable() { NavigationModule::Get().crowd().Add(*this); }

void NavMeshAgent::OnDisable() {
  // Find() may give null, and the agent's own path and velocity are cleared regardless, so a
  // disabled agent reports no pending path and no distance left.
  if (NavigationModule* m = NavigationModule::Find()) m->crowd().Remove(*this);
  hasPath_ = false;
  velocity_ = glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  if (!isActiveAndEnabled()) {
    Debug::LogError("NavMeshAgent on '{}': SetDestination needs an enabled agent on an active object",
                    name());
    return false;
  }
  if (!Finite(target)) {
    Debug::LogError("NavMeshAgent on '{}': destination ({}, {}, {}) is not finite", name(), target.x,
                    target.y, target.z);
    return false;
  }
  NavigationModule& m = NavigationModule::Get();
  // Sync comes before the request so that an agent enabled this frame is already placed when the
  // crowd receives its target.
  m.Sync();
  return m.crowd().SetDestination(*this, target);
}

bool NavMeshAgent::pathPending() const {
  NavigationModule* m = NavigationModule::Find();
  return m && hasPath_ && m->crowd().PathPending(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!isActiveAndEnabled()) return false;
  // An agent enabled this frame is placed by the sync, as it would be at the next fixed step.
  NavigationModule& m = NavigationModule::Get();
  m.Sync();
  return m.crowd().IsPlaced(*this);
}

float NavMeshAgent::remainingDistance() const {
  NavigationModule* m = NavigationModule::Find();
  return m && hasPath_ ? m->crowd().RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::Warp(glm::vec3 position) {
  if (!Finite(position)) {
    Debug::LogError("NavMeshAgent on '{}': Warp to ({}, {}, {}) is not finite", name(), position.x,
                    position.y, position.z);
    return false;
  }
  if (!isActiveAndEnabled()) {
    // An inactive agent is not in the crowd, so the transform is moved directly, put on the ground
    // plane and not snapped to the mesh.
    transform().SetPosition(glm::vec3(position.x, 0.0f, position.z));
    return true;
  }
  NavigationModule& m = NavigationModule::Get();
  m.Sync();
  return m.crowd().Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  if (NavigationModule* m = NavigationModule::Find()) m->crowd().ResetPath(*this);
}

}  // namespace engine
