/*
 * Offers the HUD's jeep button while this parking's own jeep is inside with the keeper aboard.
 * IsRiddenJeep filters both trigger events, so another jeep, or this one without its keeper,
 * changes nothing.
 */
#include "player/Parking.hpp"

#include "core/HudAccess.hpp"
#include "core/JeepButtonDisplay.hpp"
#include "engine/physics/Collider.hpp"
#include "player/JeepController.hpp"

namespace menagerie {

void Parking::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("jeep", &Parking::jeep);
}

bool Parking::IsRiddenJeep(const engine::Collider& other) const {
  if (!other.CompareTag("Jeep") || !jeep || !jeep->playerIsInJeep) return false;
  return other.GetComponentInParent<JeepController>() == jeep.get();
}

void Parking::OnTriggerEnter(engine::Collider& other) {
  if (!IsRiddenJeep(other)) return;
  JeepButtonDisplay* hud = HudAs<JeepButtonDisplay>(game());
  if (!hud) return;
  // The callback runs later, so it holds its own Ref and tests it, in case the jeep is gone by
  // then.
  engine::Ref<JeepController> ridden = jeep;
  hud->ShowJeepButton(*this, [ridden] {
    if (ridden) ridden->DepopTheJeep();
  });
}

void Parking::OnTriggerExit(engine::Collider& other) {
  if (IsRiddenJeep(other)) HideJeepButton();
}

void Parking::HideJeepButton() const {
  if (JeepButtonDisplay* hud = HudAs<JeepButtonDisplay>(game())) hud->HideJeepButton();
}

}  // namespace menagerie
