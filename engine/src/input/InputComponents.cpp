/*
 * Registers Tappable with the component registry, so files can name it.
 */
#include "engine/input/InputComponents.hpp"

#include "engine/input/Tappable.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

void RegisterInputComponents() { ComponentRegistry::Register<Tappable>(); }

}  // namespace engine
