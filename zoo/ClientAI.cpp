#include "zoo/ClientAI.hpp"

#include "animals/AnimalAI.hpp"
#include "engine/core/Debug.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/scene/GameObject.hpp"
#include "zoo/Enclosure.hpp"
#include "zoo/MovementSM.hpp"
#include "zoo/SellerQueue.hpp"

namespace menagerie {

void ClientAI::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("animalPos", &ClientAI::animalPos);
}

void ClientAI::Awake() {
  VisitorBase::Awake();
  _sm = GetComponent<MovementSM>();
}

void ClientAI::Start() {
  if (Enclosure* pen = _enclosureTarget.get()) waitingPos = pen->GetWaitingPos();
  if (waitingPos && waitingPos->transformPos) {
    targetPos = waitingPos->transformPos->position();
    return;
  }
  // Every visitor spot of the pen is taken: rather than stand about holding a place among the
  // park's visitors, this one turns round and leaves.
  unserved_ = true;
  HeadForExit();
}

void ClientAI::SetEnclosureTarget(Enclosure& pen) { _enclosureTarget = pen; }

void ClientAI::ReachToAnimal() { WalkToTarget(); }

void ClientAI::MoveToSeller() { WalkToTarget(); }

void ClientAI::WalkToTarget() {
  if (!_agent) return;
  // Asked every frame of the walk: planning the same path again each time would only redo the
  // agent's search, so it is asked again only for a new goal or once it has lost its path.
  if (walkingTo_ && *walkingTo_ == targetPos && _agent->hasPath()) return;
  walkingTo_.reset();
  if (_agent->SetDestination(targetPos)) walkingTo_ = targetPos;
}

void ClientAI::MoveToEntrance() {
  HeadForExit();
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

}  // namespace menagerie
