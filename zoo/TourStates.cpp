#include "zoo/TourStates.hpp"

#include "engine/nav/NavMeshAgent.hpp"
#include "engine/time/Time.hpp"
#include "zoo/ClientAIMiniZoo.hpp"
#include "zoo/MovementSMMZ.hpp"

namespace menagerie {

namespace {
constexpr float kLookSeconds = 1.5f;
constexpr float kArrival = 0.5f;
}  // namespace

IdleMZ::IdleMZ(MovementSMMZ& sm) : BaseState("Idle", sm), _sm(sm) {}

void IdleMZ::Enter() {
  if (ClientAIMiniZoo* client = _sm.clientAI()) client->SetAnimationTrigger("Idle");
}

void IdleMZ::UpdateLogic() { _sm.ChangeState(*_sm.movingState); }

void IdleMZ::Exit() {
  if (ClientAIMiniZoo* client = _sm.clientAI()) client->ResetAnimationTrigger("Idle");
}

MovingMZ::MovingMZ(MovementSMMZ& sm) : BaseState("Moving", sm), _sm(sm) {}

void MovingMZ::Enter() {
  if (ClientAIMiniZoo* client = _sm.clientAI()) client->SetAnimationTrigger("Walk");
}

void MovingMZ::UpdateLogic() {
  ClientAIMiniZoo* client = _sm.clientAI();
  if (!client) return;
  float d = client->DistanceToTarget();
  if (client->HasFinishMiniZoo()) {
    client->MoveToEntrance();
  } else {
    // Done with the point it stopped at (its agent may still hold a path it cannot finish): on
    // to the next one, never a second stop at the same point.
    const engine::NavMeshAgent* agent = client->agent();
    if (!agent || !agent->hasPath() || client->hasStoppedHere()) client->MoveToNextPoint();
    d = client->DistanceToTarget();
  }
  if (d >= kArrival) return;
  // Near the entrance with the tour done, the visitor leaves; the last tour point, assigned as
  // the tour ended, is never stopped at.
  if (client->HasFinishMiniZoo()) {
    if (client->isLeaving()) client->Kill();
  } else {
    _sm.ChangeState(*_sm.waitingState);
  }
}

void MovingMZ::Exit() {
  if (ClientAIMiniZoo* client = _sm.clientAI()) client->ResetAnimationTrigger("Walk");
}

Waiting::Waiting(MovementSMMZ& sm) : BaseState("WaitForChoice", sm), _sm(sm) {}

void Waiting::Enter() {
  if (ClientAIMiniZoo* client = _sm.clientAI()) client->SetAnimationTrigger("WaitForChoice");
  timer = kLookSeconds;
}

void Waiting::UpdateLogic() {
  timer -= engine::Time::deltaTime();
  if (timer <= 0.0f) _sm.ChangeState(*_sm.movingState);
}

void Waiting::Exit() {
  if (ClientAIMiniZoo* client = _sm.clientAI()) {
    client->MarkStopped();
    client->DropMoney();
    client->ResetAnimationTrigger("WaitForChoice");
  }
}

}  // namespace menagerie
