#pragma once
#include "core/KLBehaviour.hpp"
#include "engine/scene/Object.hpp"

namespace menagerie {

class JeepController;

/// The parking area of one jeep: a trigger over the area. While its jeep, keeper aboard, stands
/// inside, the HUD offers the jeep button, which sends the jeep back to its spot with the keeper
/// out.
class Parking : public KLBehaviour {
public:
  /// Filled by the jeep that takes this parking when it becomes enabled.
  engine::Ref<JeepController> jeep;

  static void Fields(engine::FieldList& f);

  /// Takes the jeep button off the HUD.
  void HideJeepButton() const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  /// True when `other` is this parking's jeep with the keeper aboard.
  bool IsRiddenJeep(const engine::Collider& other) const;
};

}  // namespace menagerie
