/*
 * Spawns one randomly chosen effect at a fixed height above the pet and keeps no handle to it.
 */
#include "world/EmojiFriend.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {

void EmojiFriend::PlayRandomEmoji() {
  if (emojiTab.empty()) return;
  // The upper bound is excluded: three entries give 0, 1 or 2.
  const int pick = engine::Random::Range(0, static_cast<int>(emojiTab.size()));
  const engine::GameObject* emoji = emojiTab[static_cast<std::size_t>(pick)].get();
  if (!emoji) return;
  engine::Instantiate(*emoji, transform().position() + glm::vec3(0.0f, EMOJI_HEIGHT, 0.0f),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace menagerie
