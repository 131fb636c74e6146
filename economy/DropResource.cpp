/*
 * Exposes the authored fields of a stackable item and, on waking, caches the sphere collider on
 * its object for other code to reach.
 */
#include "economy/DropResource.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

void DropResource::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("ownerBy", &DropResource::ownerBy)("typeResource", &DropResource::typeResource)("sellPrice", &DropResource::sellPrice)(
      "visual", &DropResource::visual, engine::kRequired)("trail", &DropResource::trail);
}

void DropResource::Awake() {
  KLBehaviour::Awake();
  sphereCollider_ = GetComponent<engine::SphereCollider>();
}

// An attraction set before Start runs is cleared here.
void DropResource::Start() { IsAttracted = false; }

}  // namespace menagerie
