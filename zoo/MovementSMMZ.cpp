/*
 * Builds the tour visitor's states on waking, before Start enters idleState, and looks up the
 * ClientAIMiniZoo they act on.
 */
#include "zoo/MovementSMMZ.hpp"

#include "zoo/ClientAIMiniZoo.hpp"

namespace menagerie {

void MovementSMMZ::Awake() {
  KLBehaviour::Awake();
  idleState = std::make_unique<IdleMZ>(*this);
  movingState = std::make_unique<MovingMZ>(*this);
  waitingState = std::make_unique<Waiting>(*this);
  _clientAI = GetComponent<ClientAIMiniZoo>();
}

}  // namespace menagerie
