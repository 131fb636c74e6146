/*
 * Forwards frame events to one current state.
 */
#include "zoo/StateMachine.hpp"

namespace menagerie {

void StateMachine::ChangeState(BaseState& newState) {
  if (currentState_) currentState_->Exit();
  // Set before Enter runs, so a state that switches again from its own Enter is exited properly.
  currentState_ = &newState;
  newState.Enter();
}

void StateMachine::Start() {
  currentState_ = GetInitialState();
  if (currentState_) currentState_->Enter();
}

void StateMachine::Update() {
  if (currentState_) currentState_->UpdateLogic();
}

void StateMachine::LateUpdate() {
  if (currentState_) currentState_->UpdatePhysics();
}

}  // namespace menagerie
