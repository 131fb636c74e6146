/*
 * Adds an obstacle to the navigation module on enabling and removes it on disabling.
 */
#include "engine/nav/NavObstacle.hpp"

#include "nav/NavigationModule.hpp"

namespace engine {

void NavObstacle::OnEnable() { NavigationModule::Get().AddObstacle(*this); }

void NavObstacle::OnDisable() {
  if (NavigationModule* m = NavigationModule::Find()) m->RemoveObstacle(*this);
}

}  // namespace engine
