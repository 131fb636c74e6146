#pragma once

namespace engine {

/// Makes Rigidbody, SphereCollider, BoxCollider and CapsuleCollider nameable in scene files.
void RegisterPhysicsComponents();

}  // namespace engine
