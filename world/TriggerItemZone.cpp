/*
 * Filters trigger entries by the player tag, so other colliders raise no event.
 */
#include "world/TriggerItemZone.hpp"

#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"

namespace menagerie {

void TriggerItemZone::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(PLAYER_TAG)) onTriggerEnter.Invoke();
}

}  // namespace menagerie
