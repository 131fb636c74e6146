/*
 * Registers Animator with the component registry so it is a known type.
 */
#include "engine/anim/AnimComponents.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

void RegisterAnimComponents() { ComponentRegistry::Register<Animator>(); }

}  // namespace engine
