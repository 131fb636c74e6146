/*
 * Lists the map's pens and draws one for each visitor.
 */
#include "zoo/EnclosureManager.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "engine/core/Random.hpp"
#include "zoo/Enclosure.hpp"

namespace menagerie {

void EnclosureManager::Awake() {
  KLBehaviour::Awake();
  if (Game* controller = game()) controller->enclosureManager = *this;
}

Enclosure* EnclosureManager::GetRandomAvailableEnclosure() const {
  // Destroyed pens leave the draw first: 4 entries with 1 destroyed give 3 candidates. A pen
  // listed twice has twice the chance.
  std::vector<Enclosure*> live;
  for (const auto& pen : enclosureList)
    if (pen) live.push_back(pen.get());
  if (live.empty()) return nullptr;
  return live[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
}

int EnclosureManager::enclosureCount() const {
  return static_cast<int>(std::count_if(enclosureList.begin(), enclosureList.end(), [](const auto& p) { return bool(p); }));
}

}  // namespace menagerie
