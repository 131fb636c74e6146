#include "player/Parking.hpp"

#include "core/Game.hpp"
#include "core/JeepButtonDisplay.hpp"
#include "engine/physics/Collider.hpp"
#include "player/JeepController.hpp"

namespace menagerie {

namespace {
JeepButtonDisplay* Hud(const Game* game) {
  return game ? dynamic_cast<JeepButtonDisplay*>(game->menuGame.get()) : nullptr;
}
}  // namespace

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
  JeepButtonDisplay* hud = Hud(game());
  if (!hud) return;
  engine::Ref<JeepController> ridden = jeep;
  hud->ShowJeepButton(*this, [ridden] {
    if (ridden) ridden->DepopTheJeep();
  });
}

void Parking::OnTriggerExit(engine::Collider& other) {
  if (IsRiddenJeep(other)) HideJeepButton();
}

void Parking::HideJeepButton() const {
  if (JeepButtonDisplay* hud = Hud(game())) hud->HideJeepButton();
}

}  // namespace menagerie
