#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/SceneEvent.hpp"

namespace menagerie {

/// A trigger volume that raises the events its scene binds when the keeper or a jeep enters it.
class Zone : public KLBehaviour {
public:
  engine::SceneEvent OnEnterPlayerZone;
  engine::SceneEvent OnEnterJeepZone;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList& f) {
    Behaviour::Fields(f);
    f("OnEnterPlayerZone", &Zone::OnEnterPlayerZone)("OnEnterJeepZone", &Zone::OnEnterJeepZone);
  }
};

}  // namespace menagerie
