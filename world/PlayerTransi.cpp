/*
 * Sets up the hub's keeper figure: Awake finds the animator that Jump drives, and Jump does
 * nothing if none was found.
 */
#include "world/PlayerTransi.hpp"

#include "core/DataManager.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

void PlayerTransi::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("level", &PlayerTransi::level);
}

void PlayerTransi::Awake() {
  KLBehaviour::Awake();
  _animator = GetComponentInChildren<engine::Animator>(true);
}

void PlayerTransi::Start() {
  // Without a data manager, level keeps the value it already has.
  if (const DataManager* data = dataManager()) level = data->GetPlayerLevel();
}

void PlayerTransi::Jump() {
  if (!_animator) return;
  _animator->ResetTrigger("jump");
  _animator->SetTrigger("Jump");
}

}  // namespace menagerie
