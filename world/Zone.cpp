#include "world/Zone.hpp"

#include "engine/physics/Collider.hpp"

namespace menagerie {

void Zone::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) OnEnterPlayerZone.Invoke();
  if (other.CompareTag("Jeep")) OnEnterJeepZone.Invoke();
}

}  // namespace menagerie
