/*
 * Carries out a visitor's moves while its state machine, MovementSM, holds the states. Control
 * runs from Start, which picks the first goal, through TakeAnimal, which swaps the pen spot for a
 * queue slot, to MoveToEntrance and Kill. The steps share targetPos: it is both what the agent is
 * sent to and what DistanceToTarget measures.
 */
#include "zoo/ClientAI.hpp"

#include <glm/geometric.hpp>

#include "animals/AnimalAI.hpp"
#include "core/Game.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Debug.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "zoo/ClientManager.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/MovementSM.hpp"
#include "zoo/SellerQueue.hpp"

namespace menagerie {

void ClientAI::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("animalPos", &ClientAI::animalPos);
}

void ClientAI::Awake() {
  KLBehaviour::Awake();
  _agent = GetComponent<engine::NavMeshAgent>();
  _animator = GetComponentInChildren<engine::Animator>(true);
  _sm = GetComponent<MovementSM>();
}

// The pen must have been set by now, as the spawner does right after creating the visitor. With a
// spot, only the goal is stored here; ReachToAnimal sends the agent.
void ClientAI::Start() {
  if (Enclosure* pen = _enclosureTarget.get()) waitingPos = pen->GetWaitingPos();
  if (waitingPos && waitingPos->transformPos) {
    targetPos = waitingPos->transformPos->position();
    return;
  }
  // Every visitor spot of the pen is taken: rather than stand about holding a place among the
  // park's visitors, this one turns round and leaves.
  unserved_ = true;
  const SellerQueue* desk = seller();
  const engine::Transform* exit = desk ? desk->entrance() : nullptr;
  // With no entrance to go to, the goal is the visitor's own position, so it counts as arrived at
  // once.
  targetPos = exit ? exit->position() : transform().position();
  if (_agent) _agent->SetDestination(targetPos);
}

void ClientAI::SetEnclosureTarget(Enclosure& pen) { _enclosureTarget = pen; }

SellerQueue* ClientAI::seller() const {
  const Game* controller = game();
  const auto* spawner = controller ? dynamic_cast<ClientManager*>(controller->clientManager.get()) : nullptr;
  return spawner ? spawner->sellerQueue() : nullptr;
}

float ClientAI::DistanceToTarget() const {
  const glm::vec3 at = transform().position();
  // Height is left out: from (0, 0, 0) to a goal at (3, 2, 4) the result is 5.
  return glm::distance(glm::vec2(at.x, at.z), glm::vec2(targetPos.x, targetPos.z));
}

void ClientAI::ReachToAnimal() {
  if (_agent) _agent->SetDestination(targetPos);
}

void ClientAI::MoveToSeller() {
  if (_agent) _agent->SetDestination(targetPos);
}

void ClientAI::MoveToEntrance() {
  const SellerQueue* desk = seller();
  if (const engine::Transform* exit = desk ? desk->entrance() : nullptr) targetPos = exit->position();
  if (_agent) _agent->SetDestination(targetPos);
  // Set before the state change, so that isLeaving() is already true when the moving state is
  // entered.
  havePayed = true;
  if (_sm && _sm->movingState) _sm->ChangeState(*_sm->movingState);
}

void ClientAI::TakeAnimal() {
  Enclosure* pen = _enclosureTarget.get();
  if (!animalAI && pen) {
    if (AnimalAI* oldest = pen->GetRandomAnimalAI()) animalAI = *oldest;
  }
  // With no animal to take, nothing has changed yet: the visitor keeps its spot and a later call
  // can try again.
  if (!animalAI) return;
  const glm::vec3 hold = animalPos ? animalPos->position() : transform().position();
  animalAI->MoveOnClient(hold, transform());
  if (SellerQueue* desk = seller()) {
    // The visitor joins the list first, so that the slot asked for next is that of a queued
    // client.
    desk->AddClientToSellerList(*this);
    targetPos = desk->GetPosClient(*this);
  } else {
    engine::Debug::LogError("visitor \"{}\": the park has no seller to queue at", gameObject().name());
  }
  if (waitingPos) waitingPos->isFree = true;
  waitingPos.reset();
}

void ClientAI::Kill() {
  if (animalAI) engine::Destroy(animalAI->gameObject());
  engine::Destroy(gameObject());
}

void ClientAI::SetAnimationTrigger(std::string_view name) {
  if (_animator) _animator->SetTrigger(name);
}

void ClientAI::ResetAnimationTrigger(std::string_view name) {
  if (_animator) _animator->ResetTrigger(name);
}

}  // namespace menagerie
