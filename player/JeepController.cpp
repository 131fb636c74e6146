/*
 * Runs a jeep through boarding, driving, leaving and being sent back to its parking area. Enabling
 * it registers it with the keeper and claims an area; EnterJeep and ExitJeep raise the events that
 * other objects react to and move the camera between jeep and keeper. Driving waits for
 * playerIsInJeep, which is cleared here but not set here, so boarding alone does not make the jeep
 * move. Each physics step then turns the joystick's deflection into a move, a turn and wheel spin.
 */
#include "player/JeepController.hpp"

#include "engine/scene/Scene.hpp"

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CarriedCatchZone.hpp"
#include "core/CatchZoneTuning.hpp"
#include "core/Game.hpp"
#include "core/GameView.hpp"
#include "core/RunStatistics.hpp"
#include "engine/core/Debug.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "player/Heading.hpp"
#include "player/Parking.hpp"
#include "player/Player.hpp"

namespace menagerie {

void JeepController::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("addedMoveSpeedInCatchZone", &JeepController::addedMoveSpeedInCatchZone)("playerIsInJeep",
                                                                             &JeepController::playerIsInJeep)(
      "isJeep4K", &JeepController::isJeep4K)("wheelsTransform", &JeepController::wheelsTransform)(
      "spawnPoofVFX", &JeepController::spawnPoofVFX)("parking", &JeepController::parking);
}

void JeepController::Methods(engine::MethodList& m) {
  m("EnterJeep", &JeepController::EnterJeep)("ExitJeep", &JeepController::ExitJeep)("DepopTheJeep",
                                                                                    &JeepController::DepopTheJeep);
}

void JeepController::Awake() {
  KLBehaviour::Awake();
  _rb = GetComponent<engine::Rigidbody>();
  if (const Game* controller = game())
    _joystick = controller->gameObject().GetComponentInChildren<engine::FloatingJoystick>(false);
  if (!_joystick) engine::Debug::LogError("nojoy");
  // CarriedCatchZone is kept through a Behaviour reference, so jeepCatcher and ApplySavedUpgrades
  // cast it back to the interface they need; both casts give null when no zone was found.
  if (auto* zone = GetComponentInChildren<CarriedCatchZone>(true)) _jeepCatcher = dynamic_cast<engine::Behaviour*>(zone);
}

CarriedCatchZone* JeepController::jeepCatcher() const {
  return dynamic_cast<CarriedCatchZone*>(_jeepCatcher.get());
}

void JeepController::OnEnable() {
  if (Player* keeper = player()) keeper->TakeJeep(*this);
  TakeParking();
}

void JeepController::TakeParking() {
  // An area that is already set, authored or found on an earlier enable, skips the search.
  if (!parking) {
    // Each jeep stands in its own area: the nearest one of the park that no other jeep holds.
    const glm::vec3 here = transform().position();
    float nearest = std::numeric_limits<float>::infinity();
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      for (Parking* area : root->GetComponentsInChildren<Parking>(false)) {
        // An area that already names this jeep stays a candidate, so only those held by other
        // jeeps are passed over.
        if (area->jeep && area->jeep.get() != this) continue;
        const float distance = glm::distance(area->transform().position(), here);
        // Strictly nearer, so of two areas at equal distance the first one visited is kept.
        if (distance < nearest) {
          nearest = distance;
          parking = *area;
        }
      }
  }
  if (parking) {
    // The link is kept on both sides: this is what makes the area count as held when another jeep
    // searches.
    parking->jeep = *this;
  } else {
    engine::Debug::LogError(
        "JeepController \"{}\": no free Parking in the scene; it cannot be sent back "
        "to a spot and its jeep button never shows",
        gameObject().name());
  }
}

void JeepController::ApplySavedUpgrades(const CatcherUpgrades& upgrades) {
  if (isJeep4K) return;
  // The saved value replaces the current one, so applying the upgrades again does not add them up.
  addedMoveSpeedInCatchZone = upgrades.addedMoveSpeedInCatchZone;
  if (auto* zone = dynamic_cast<CatchZoneTuning*>(_jeepCatcher.get())) zone->ApplyUpgrades(upgrades);
}

void JeepController::DisableKeeperCollider() const {
  Player* keeper = player();
  if (!keeper) return;
  if (auto* collider = keeper->GetComponentInChildren<engine::CapsuleCollider>(true)) collider->SetEnabled(false);
}

void JeepController::FollowWithCamera(engine::Transform& target) const {
  const auto* view = CAM.As<GameView>();
  if (engine::VirtualFollowCamera* follow = view ? view->followCamera() : nullptr) follow->follow = target;
}

void JeepController::EnterJeep() {
  Player* keeper = player();
  // Whichever jeep the keeper boards becomes its jeep, so its jump listeners are on this one.
  if (keeper) keeper->TakeJeep(*this);
  // Raised after TakeJeep, so the keeper already has this jeep when its listeners run.
  OnEnterJeep.Invoke();
  DisableKeeperCollider();
  FollowWithCamera(transform());
  RunStatistics::Add(RunCounter::JeepRides);
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent(
        "jeepEnter", {{"jeep", gameObject().name()}, {"superJeep", isJeep4K}, {"keeperLevel", keeper ? keeper->level() : 0}});
}

void JeepController::ExitJeep() {
  const CarriedCatchZone* zone = jeepCatcher();
  // Read before OnExitJeep, whose listeners hand the animals over; afterwards the count would no
  // longer tell how many were carried.
  const int carried = zone ? zone->count() : 0;
  OnExitJeep.Invoke();
  // The keeper's collider comes back when its jump lands: back now, inside the jeep, the keeper's
  // body would shove the jeep aside.
  playerIsInJeep = false;
  if (Player* keeper = player()) FollowWithCamera(keeper->transform());
  if (parking) parking->HideJeepButton();
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("jeepExit", {{"jeep", gameObject().name()}, {"animalsHandedOver", carried}});
}

void JeepController::DepopTheJeep() {
  // playerIsInJeep is still false while the keeper's jump in is under way, so a call during
  // boarding does nothing.
  if (!playerIsInJeep) return;
  if (spawnPoofVFX) {
    // Placed before the jeep moves, so the puff stays where the jeep vanished.
    engine::GameObject& poof =
        engine::Instantiate(*spawnPoofVFX, transform().position(), spawnPoofVFX->transform().rotation());
    poof.transform().SetLocalScale(glm::vec3(POOF_SCALE));
  }
  ExitJeep();
  // Comes after ExitJeep, so the exit listeners run with the jeep still in its old place. Only the
  // position is reset; the jeep keeps its facing.
  if (parking) transform().SetPosition(parking->transform().position());
}

void JeepController::FixedUpdate() {
  const Game* controller = game();
  // Checked every step, so leaving the Playing state stops the jeep at once while the keeper stays
  // aboard.
  if (!controller || controller->state() != Game::States::Playing || !playerIsInJeep) return;
  Drive();
}

void JeepController::Drive() {
  const engine::FloatingJoystick* joystick = _joystick.get();
  const glm::vec3 v = joystick ? glm::vec3(joystick->Horizontal(), 0.0f, joystick->Vertical()) : glm::vec3(0.0f);
  // Unlike the keeper's, the jeep's stick has no dead zone: the least push drives it.
  if (v == glm::vec3(0.0f) || !_rb) return;
  const float step = engine::Time::fixedDeltaTime;
  const float deflection = glm::length(v);
  // With the default added speed of 3, half deflection gives (8 + 3) x 0.5 = 5.5 units per second,
  // or 0.11 units in a step of 0.02 seconds.
  const float speed = (INITIAL_SPEED + addedMoveSpeedInCatchZone) * deflection;
  const engine::Transform& t = _rb->transform();
  // The move follows the jeep's present facing, not the stick, so a jeep that is still turning
  // drives a curve.
  _rb->MovePosition(t.position() + t.forward() * speed * step);

  const auto* view = CAM.As<GameView>();
  const engine::Camera* camera = view ? view->gameCamera() : nullptr;
  // Without a camera the stick is read in world axes, pushing up meaning +z.
  const glm::quat look = camera ? camera->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Stick up is (0, 0, 1); a camera yawed 90 degrees turns it into (1, 0, 0), heading 90.
  // HeadingOf ignores the vertical part that a tilted camera adds.
  const float yaw = HeadingOf(look * glm::normalize(v));
  // The turn rate does not depend on deflection: a step of 0.02 seconds allows up to 12 degrees
  // even for a slight push.
  _rb->MoveRotation(RotateTowards(t.rotation(), YawRotation(yaw), step * SMOOTH_ROT));

  // Spin follows deflection alone, so a speed upgrade does not make the wheels turn faster.
  const glm::quat spin = glm::angleAxis(glm::radians(deflection * WHEEL_SPIN * step), glm::vec3(1.0f, 0.0f, 0.0f));
  for (const auto& wheel : wheelsTransform)
    if (wheel) wheel->SetLocalRotation(wheel->localRotation() * spin);
}

}  // namespace menagerie
