/*
 * Moves the keeper held in the PLAYER slot, not the collider that entered, which only has to carry
 * the player tag.
 */
#include "world/RespawnTrigger.hpp"

#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

void RespawnTrigger::OnTriggerEnter(engine::Collider& other) {
  KLBehaviour* keeper = PLAYER.get();
  if (!other.CompareTag(PLAYER_TAG) || !keeper) return;
  keeper->transform().SetPosition(glm::vec3(0.0f));
}

}  // namespace menagerie
