/*
 * Drives a visitor through its trip, with animalAI deciding the branch. Idle passes straight to
 * Moving, which leads to WaitForChoice at the pen; with an animal in hand, Moving leads to the
 * seller and back to Idle. Once the animal is gone, Moving resumes and, if the visitor is leaving,
 * ends in Kill.
 */
#include "zoo/VisitorStates.hpp"

#include "engine/time/Time.hpp"
#include "zoo/ClientAI.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/MovementSM.hpp"

namespace menagerie {

namespace {
constexpr float kWatchSeconds = 1.5f;
}  // namespace

Idle::Idle(MovementSM& sm) : BaseState("Idle", sm), _sm(sm) {}

void Idle::Enter() {
  if (ClientAI* client = _sm.clientAI()) client->SetAnimationTrigger("Idle");
}

void Idle::UpdateLogic() {
  const ClientAI* client = _sm.clientAI();
  // Holding an animal, the visitor is queuing and waits for the seller.
  if (client && !client->animalAI) _sm.ChangeState(*_sm.movingState);
}

void Idle::Exit() {
  if (ClientAI* client = _sm.clientAI()) client->ResetAnimationTrigger("Idle");
}

Moving::Moving(MovementSM& sm) : BaseState("Moving", sm), _sm(sm) {}

void Moving::Enter() {
  if (ClientAI* client = _sm.clientAI()) client->SetAnimationTrigger("Walk");
}

void Moving::UpdateLogic() {
  ClientAI* client = _sm.clientAI();
  if (!client) return;
  // Checked first, since a leaving visitor no longer holds an animal and would otherwise head for
  // the pen again.
  if (client->isLeaving()) {
    if (client->DistanceToTarget() < ClientAI::kArrival) client->Kill();
    return;
  }
  const bool holding = bool(client->animalAI);
  // The goal is renewed every frame before the distance is measured, so arrival is judged against
  // the current target.
  if (holding) client->MoveToSeller();
  else client->ReachToAnimal();
  if (client->DistanceToTarget() >= ClientAI::kArrival) return;
  if (holding) _sm.ChangeState(*_sm.idleState);
  else _sm.ChangeState(*_sm.waitForChoiceState);
}

void Moving::Exit() {
  if (ClientAI* client = _sm.clientAI()) client->ResetAnimationTrigger("Walk");
}

WaitForChoice::WaitForChoice(MovementSM& sm) : BaseState("WaitForChoice", sm), _sm(sm) {}

void WaitForChoice::Enter() {
  if (ClientAI* client = _sm.clientAI()) client->SetAnimationTrigger("WaitForChoice");
  timer = kWatchSeconds;
}

void WaitForChoice::UpdateLogic() {
  ClientAI* client = _sm.clientAI();
  if (!client) return;
  // If others empty the pen with 0.5 s left, the timer stays at 0.5 until an animal is back.
  const Enclosure* pen = client->enclosureTarget();
  // The wait only counts while there is an animal to watch.
  if (!client->animalAI && pen && !pen->animalsAI.empty()) timer -= engine::Time::deltaTime();
  if (timer > 0.0f) return;
  if (!client->animalAI) client->TakeAnimal();
  _sm.ChangeState(*_sm.movingState);
}

void WaitForChoice::Exit() {
  if (ClientAI* client = _sm.clientAI()) client->ResetAnimationTrigger("WaitForChoice");
}

}  // namespace menagerie
