/*
 * Picks the map template for the stored level and caches loaded templates by index. Awake brings
 * the authored counts into range and sizes the cache. GetMap returns the remembered choice if
 * there is one; otherwise it derives an index from the level and lets _GetMap wrap it and load the
 * template.
 */
#include "core/ResourcesManager.hpp"

#include <algorithm>
#include <string>

#include "core/DataManager.hpp"
#include "engine/core/Random.hpp"

namespace menagerie {

void ResourcesManager::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom, {0, MAX_MAPS - 1});
  f("numberMaps", &ResourcesManager::numberMaps, {1, MAX_MAPS});
  f("firstMap", &ResourcesManager::firstMap, {0, MAX_MAPS - 1});
}

void ResourcesManager::Awake() {
  AResourcesManager::Awake();
  // Checked first because the two checks below use numberMaps - 1 as their upper bound, which must
  // not be negative.
  if (numberMaps < 1 || numberMaps > MAX_MAPS) {
    const int clamped = std::clamp(numberMaps, 1, MAX_MAPS);
    engine::Debug::LogError("ResourcesManager \"{}\": numberMaps is {}: expected 1 to {} map templates; {} is used",
                            gameObject().name(), numberMaps, MAX_MAPS, clamped);
    numberMaps = clamped;
  }
  if (ignoreFirstMapRandom < 0 || ignoreFirstMapRandom >= numberMaps) {
    const int clamped = std::clamp(ignoreFirstMapRandom, 0, numberMaps - 1);
    engine::Debug::LogError(
        "ResourcesManager \"{}\": ignoreFirstMapRandom is {}: expected 0 to {} (numberMaps - 1); {} is used",
        gameObject().name(), ignoreFirstMapRandom, numberMaps - 1, clamped);
    ignoreFirstMapRandom = clamped;
  }
  if (firstMap < 0 || firstMap >= numberMaps) {
    const int clamped = std::clamp(firstMap, 0, numberMaps - 1);
    engine::Debug::LogError("ResourcesManager \"{}\": firstMap is {}: expected 0 to {} (numberMaps - 1); {} is used",
                            gameObject().name(), firstMap, numberMaps - 1, clamped);
    firstMap = clamped;
  }
  // Sized after the corrections, since _GetMap wraps its index on the size of this cache.
  _maps.assign(static_cast<std::size_t>(numberMaps), nullptr);
}

const Map* ResourcesManager::GetMap() {
  if (const Map* chosen = mapLast()) return chosen;
  const DataManager* data = dataManager();
  // Level 1 plays the first template; in long so that a stored level of INT_MIN does not wrap.
  long index = static_cast<long>(data ? data->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
  // With 5 maps and firstMap 2, level 1 gives 0 + 2, so Map2, and level 4 gives 3 + 2 = 5, which
  // wraps to Map0. Level 6 has index 5 and takes the random branch.
  if (index >= numberMaps) index = engine::Random::Range(ignoreFirstMapRandom, numberMaps);
  else index += firstMap;
  _mapLast = _GetMap(static_cast<int>(index % numberMaps));
  // If the template could not be loaded this is null, nothing is remembered, and the next call
  // chooses again.
  return mapLast();
}

const Map* ResourcesManager::_GetMap(int num) {
  // A loader asked before its creation step has not sized its cache yet.
  if (_maps.empty()) _maps.assign(static_cast<std::size_t>(std::max(numberMaps, 1)), nullptr);
  const int count = static_cast<int>(_maps.size());
  // The remainder of a negative number is negative in C++, so count is added before the second
  // modulo: with 5 maps, -1 becomes -1 + 5 = 4.
  const int k = ((num % count) + count) % count;
  engine::Ref<const Map>& slot = _maps[static_cast<std::size_t>(k)];
  if (!slot) slot = Load<Map>(std::string(PATH_MAP) + "Map" + std::to_string(k));
  return slot.get();
}

}  // namespace menagerie
