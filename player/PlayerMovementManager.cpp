/*
 * Owns the three ways of walking and runs the current one on each physics step while the game is
 * Playing. Awake finds the joystick, Start builds the behaviours with it, and FixedUpdate runs
 * whichever one SetPlayerMovement chose last. Before Start nothing is current and the steps do
 * nothing.
 */
#include "player/PlayerMovementManager.hpp"

#include "core/Game.hpp"
#include "core/GameView.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/FloatingJoystick.hpp"
#include "player/Player.hpp"

namespace menagerie {

void PlayerMovementManager::Methods(engine::MethodList& m) {
  m("SetFrozen", &PlayerMovementManager::SetFrozen);
}

void PlayerMovementManager::Awake() {
  KLBehaviour::Awake();
  const Game* controller = game();
  if (controller) _joystick = controller->gameObject().GetComponentInChildren<engine::FloatingJoystick>(false);
  // Without a joystick the behaviours are still built, but their input stays zero and the keeper
  // stands still.
  if (!_joystick) engine::Debug::LogError("nojoy");
}

void PlayerMovementManager::Start() {
  Player* keeper = player();
  const auto* view = CAM.As<GameView>();
  engine::Camera* camera = view ? view->gameCamera() : nullptr;
  engine::FloatingJoystick* joystick = _joystick.get();
  _frozenMovement = std::make_unique<PMBFrozen>(keeper, joystick, camera);
  _defaultMovement = std::make_unique<PMBDefault>(keeper, joystick, camera);
  _slowMovement = std::make_unique<PMBSlow>(keeper, joystick, camera);
  // Null selects the default behaviour, so this must come after it has been built.
  SetPlayerMovement(nullptr);
}

void PlayerMovementManager::SetPlayerMovement(PlayerMovementBehaviour* _PMB) {
  if (!_PMB) {
    _actualMovementBehaviour = _defaultMovement.get();
  } else {
    // Passing the behaviour that is already current runs its Exit and then its Enter again. The
    // pointer is not owned, so the behaviour must live as long as it stays current.
    if (_actualMovementBehaviour) _actualMovementBehaviour->Exit();
    _actualMovementBehaviour = _PMB;
  }
  if (_actualMovementBehaviour) _actualMovementBehaviour->Enter();
}

void PlayerMovementManager::FixedUpdate() {
  const Game* controller = game();
  if (!controller || controller->state() != Game::States::Playing) return;
  if (_actualMovementBehaviour) _actualMovementBehaviour->UpdatePhysics();
}

}  // namespace menagerie
