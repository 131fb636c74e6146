#pragma once
#include "zoo/BaseState.hpp"

namespace menagerie {

class MovementSMMZ;

/// A tour visitor's first frame.
class IdleMZ final : public BaseState {
public:
  explicit IdleMZ(MovementSMMZ& sm);
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

private:
  MovementSMMZ& _sm;
};

/// A tour visitor walking to its next tour point, or out of the park once the tour is done.
class MovingMZ final : public BaseState {
public:
  explicit MovingMZ(MovementSMMZ& sm);
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

private:
  MovementSMMZ& _sm;
};

/// A tour visitor looking at the animals for 1.5 s; it drops a bill as it moves on.
class Waiting final : public BaseState {
public:
  explicit Waiting(MovementSMMZ& sm);
  void Enter() override;
  void UpdateLogic() override;
  void Exit() override;

  float timer = 0.0f;

private:
  MovementSMMZ& _sm;
};

}  // namespace menagerie
