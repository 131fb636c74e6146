/*
 * Makes the rigidbody and the sphere, box and capsule colliders known to the component registry,
 * one call for each concrete type.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
}

}  // namespace engine
