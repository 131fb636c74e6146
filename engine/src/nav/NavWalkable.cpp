/*
 * Puts this component among the navigation module's bake sources while enabled; either change
 * requests a new bake.
 */
#include "engine/nav/NavWalkable.hpp"

#include "nav/NavigationModule.hpp"

namespace engine {

void NavWalkable::OnEnable() { NavigationModule::Get().AddWalkable(*this); }

void NavWalkable::OnDisable() {
  if (NavigationModule* m = NavigationModule::Find()) m->RemoveWalkable(*this);
}

}  // namespace engine
