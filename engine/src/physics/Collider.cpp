/*
 * Keeps a collider registered with the physics module while it is enabled, and looks up its
 * Rigidbody there.
 */
#include "engine/physics/Collider.hpp"

#include "physics/PhysicsModule.hpp"

namespace engine {

void Collider::OnEnable() { PhysicsModule::Get().AddCollider(*this); }

void Collider::OnDisable() {
  // Without a module, only the fields below are reset.
  if (PhysicsModule* m = PhysicsModule::Find()) m->RemoveCollider(*this);
  slot_ = -1;
  registration_ = 0;
}

Rigidbody* Collider::attachedRigidbody() const {
  const PhysicsModule* m = PhysicsModule::Find();
  return m ? m->OwnerOf(*this) : nullptr;
}

}  // namespace engine
