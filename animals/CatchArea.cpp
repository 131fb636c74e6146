/*
 * Turns the keeper's trigger enters and exits into switching the keeper's catch zone on and off.
 * An exit first asks HoldsKeeper whether another enabled area still overlaps the keeper's body, so
 * crossing between touching areas leaves the zone on.
 */
#include "animals/CatchArea.hpp"

#include <algorithm>

#include "animals/PlayerCatch.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

namespace {
PlayerCatch* KeeperZone(engine::Collider& other) {
  if (other.gameObject().tag() != "Player") return nullptr;
  return other.gameObject().GetComponentInChildren<PlayerCatch>(true);
}

/// The radius of `body` on the ground plane, as the triggers measure it.
float PlanarRadius(const engine::Collider& body) {
  const glm::vec3 scale = body.transform().lossyScale();
  // The larger horizontal scale counts: radius 0.5 at scale (2, 1, 3) gives 1.5. Other collider
  // shapes yield 0.
  const float factor = std::max(std::abs(scale.x), std::abs(scale.z));
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&body)) return capsule->radius * factor;
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&body)) return sphere->radius * factor;
  return 0.0f;
}
}  // namespace

bool CatchArea::HoldsKeeper(const engine::Collider& keeper, const CatchArea* except) {
  // A disabled body stands in no area.
  if (!keeper.isActiveAndEnabled()) return false;
  const glm::vec3 at = keeper.transform().TransformPoint(keeper.center);
  for (const auto& hit : engine::Physics::OverlapSphere(at, PlanarRadius(keeper))) {
    if (!hit || !hit->isTrigger) continue;
    const CatchArea* area = hit->GetComponent<CatchArea>();
    if (area && area != except && area->isActiveAndEnabled()) return true;
  }
  return false;
}

void CatchArea::OnTriggerEnter(engine::Collider& other) {
  if (PlayerCatch* zone = KeeperZone(other)) zone->ActiveCatchZone();
}

void CatchArea::OnTriggerExit(engine::Collider& other) {
  PlayerCatch* zone = KeeperZone(other);
  // This area is excluded because the overlap query may still find it at the moment of leaving.
  if (zone && !HoldsKeeper(other, this)) zone->UnActiveCatchZone();
}

}  // namespace menagerie
