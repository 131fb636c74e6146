/*
 * Registers the walkable, obstacle and agent components with the component registry, all in one
 * call and in that order.
 */
#include "engine/nav/NavComponents.hpp"

#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

void RegisterNavComponents() {
  ComponentRegistry::Register<NavWalkable>();
  ComponentRegistry::Register<NavObstacle>();
  ComponentRegistry::Register<NavMeshAgent>();
}

}  // namespace engine
