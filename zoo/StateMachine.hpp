#pragma once
#include "core/KLBehaviour.hpp"
#include "zoo/BaseState.hpp"

namespace menagerie {

/// A finite-state machine on a scene object: it enters its initial state at start, runs the
/// current state's logic every frame and its physics step after the frame's updates. The states
/// belong to the derived machine, which builds them at creation.
class StateMachine : public KLBehaviour {
public:
  BaseState* currentState() const { return currentState_; }
  /// Exits the current state and enters `newState`; changing to the current state replays its
  /// exit and enter.
  void ChangeState(BaseState& newState);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

protected:
  virtual BaseState* GetInitialState() { return nullptr; }

private:
  BaseState* currentState_ = nullptr;
};

}  // namespace menagerie
