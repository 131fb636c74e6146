/*
 * Sorts entering colliders by tag; the two tests are independent, and other tags raise nothing.
 */
#include "world/Zone.hpp"

#include "core/SceneNames.hpp"
#include "engine/physics/Collider.hpp"

namespace menagerie {

void Zone::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(PLAYER_TAG)) OnEnterPlayerZone.Invoke();
  if (other.CompareTag("Jeep")) OnEnterJeepZone.Invoke();
}

}  // namespace menagerie
