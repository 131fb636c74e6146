#pragma once
#include <memory>

#include "zoo/StateMachine.hpp"
#include "zoo/TourStates.hpp"

namespace menagerie {

class ClientAIMiniZoo;

/// The tour visitor's journey: IdleMZ, MovingMZ and Waiting, starting in IdleMZ.
class MovementSMMZ final : public StateMachine {
public:
  ClientAIMiniZoo* clientAI() const { return _clientAI.get(); }

  std::unique_ptr<IdleMZ> idleState;
  std::unique_ptr<MovingMZ> movingState;
  std::unique_ptr<Waiting> waitingState;

  void Awake() override;

protected:
  BaseState* GetInitialState() override { return idleState.get(); }

private:
  engine::Ref<ClientAIMiniZoo> _clientAI;
};

}  // namespace menagerie
