/*
 * Requests the transition scene when a player-tagged collider enters; without a scene manager
 * instance, nothing happens.
 */
#include "world/DoorTransi.hpp"

#include "core/SceneAdditiveManager.hpp"
#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"

namespace menagerie {

void DoorTransi::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  if (SceneAdditiveManager* switcher = SceneAdditiveManager::Instance()) switcher->LoadSceneAsync(TRANSI_ZONE_SCENE);
}

}  // namespace menagerie
