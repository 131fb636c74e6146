/*
 * Picks the tint once, in Awake; without a renderer or any tints the model keeps its own.
 */
#include "world/RandomTint.hpp"

#include "engine/core/Random.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/GameObject.hpp"

namespace menagerie {

void RandomTint::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("tints", &RandomTint::tints);
}

void RandomTint::Awake() {
  KLBehaviour::Awake();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || tints.empty()) return;
  // Relies on Range excluding its upper bound: three tints need index 0, 1 or 2.
  renderer->tint = tints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tints.size())))];
}

}  // namespace menagerie
