#pragma once
#include "zoo/BaseState.hpp"

namespace menagerie {

class MovementSM;

/// A visitor standing: at the start (it sets off at once) and in the seller's queue.
class Idle final : public BaseState {
public:
  explicit Idle(MovementSM& sm);
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

private:
  MovementSM& _sm;
};

/// A visitor walking to its goal: the pen spot, the queue slot, then the entrance.
class Moving final : public BaseState {
public:
  explicit Moving(MovementSM& sm);
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

private:
  MovementSM& _sm;
};

/// A visitor at its pen spot watching the animals: 1.5 s that count only while the pen holds one.
class WaitForChoice final : public BaseState {
public:
  explicit WaitForChoice(MovementSM& sm);
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

  float timer = 0.0f;

private:
  MovementSM& _sm;
};

}  // namespace menagerie
