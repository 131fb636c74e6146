#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/SceneEvent.hpp"

namespace menagerie {

/// A patch of ground (snow, ice, open grass around them) that tells the keeper's equipment what
/// the ground asks for: the scene binds onTriggerEnter to one of PlayerItem's operations. Leaving
/// the volume raises nothing; the next area entered decides.
class TriggerItemZone : public KLBehaviour {
public:
  engine::SceneEvent onTriggerEnter;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("onTriggerEnter", &TriggerItemZone::onTriggerEnter);
  }
};

}  // namespace menagerie
