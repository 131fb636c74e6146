#pragma once
#include <vector>

#include "core/AResourcesManager.hpp"
#include "core/Map.hpp"
#include "engine/scene/Object.hpp"

namespace menagerie {

/// Chooses the map template of the current level among Maps/Map0 ... Maps/Map<numberMaps - 1>
/// and keeps the choice until a win empties it: level 1 plays Map<firstMap>, each later level the
/// next one round the series. Past numberMaps levels, a random one is chosen, leaving out the
/// first `ignoreFirstMapRandom`.
class ResourcesManager : public AResourcesManager {
public:
  static constexpr const char* PATH_MAP = "Maps/";
  /// Most map templates a loader may name; a scene file asking for more is refused.
  static constexpr int MAX_MAPS = 1000;

  /// How many of the first templates a random choice leaves out; 0 .. numberMaps - 1.
  int ignoreFirstMapRandom = 0;
  /// Templates Map0, Map1, ... in the maps folder; 1 to MAX_MAPS.
  int numberMaps = 1;
  /// The template of the first level, so that each park opens in its own season; 0 .. numberMaps - 1.
  int firstMap = 0;

  static void Fields(engine::FieldList& f);

  /// The template for the current level (chosen on the first call, then remembered); null when
  /// the chosen template is missing.
  const Map* GetMap();
  /// The template of index `num` modulo numberMaps (negative numbers wrap too), loaded on first
  /// use and cached for the life of this loader.
  const Map* _GetMap(int num);

  const Map* mapLast() const { return _mapLast.get(); }
  /// Null makes the next GetMap choose again by the level then stored.
  void SetMapLast(const Map* map) { _mapLast = map; }

  /// Checks the authored counts (errors logged, values brought into range) and empties the cache.
  void Awake() override;

private:
  engine::Ref<const Map> _mapLast;
  std::vector<engine::Ref<const Map>> _maps;
};

}  // namespace menagerie
