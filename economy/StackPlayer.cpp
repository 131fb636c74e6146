/*
 * Readies the keeper's carried stack on waking and plays a sound ahead of the shared stacking code
 * each time an item is offered.
 */
#include "economy/StackPlayer.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/KLManager.hpp"
#include "publisher/SoundManager.hpp"

namespace menagerie {

void StackPlayer::Awake() {
  // The base wakes first, so the settings below have the last word.
  StackBase::Awake();
  nameOwner = Owner::Player;
  resourcesCanOut = true;
  gameObject().SetTag("Player");
}

void StackPlayer::AddObjectToStack(DropResource& drop) {
  if (KLManager* publisher = klManager())
    publisher->soundManager().PlayEffect("Pop3", 1.0f, engine::Random::Range(0.8f, 1.2f), "", 0.03f);
  StackBase::AddObjectToStack(drop);
}

}  // namespace menagerie
