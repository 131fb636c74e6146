/*
 * Builds the visitor's states on waking, because Start enters idleState, and looks up the ClientAI
 * they all drive.
 */
#include "zoo/MovementSM.hpp"

#include "zoo/ClientAI.hpp"

namespace menagerie {

void MovementSM::Awake() {
  KLBehaviour::Awake();
  idleState = std::make_unique<Idle>(*this);
  movingState = std::make_unique<Moving>(*this);
  waitForChoiceState = std::make_unique<WaitForChoice>(*this);
  _clientAI = GetComponent<ClientAI>();
}

}  // namespace menagerie
