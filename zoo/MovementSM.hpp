#pragma once
#include <memory>

#include "zoo/StateMachine.hpp"
#include "zoo/VisitorStates.hpp"

namespace menagerie {

class ClientAI;

/// The visitor's journey: Idle, Moving and WaitForChoice, starting in Idle.
class MovementSM final : public StateMachine {
public:
  ClientAI* clientAI() const { return _clientAI.get(); }

  std::unique_ptr<Idle> idleState;
  std::unique_ptr<Moving> movingState;
  std::unique_ptr<WaitForChoice> waitForChoiceState;

  void Awake() override;

protected:
  BaseState* GetInitialState() override { return idleState.get(); }

private:
  engine::Ref<ClientAI> _clientAI;
};

}  // namespace menagerie
