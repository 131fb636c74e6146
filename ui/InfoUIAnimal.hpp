#pragma once
#include <map>
#include <string>

#include "engine/scene/FieldTraits.hpp"

namespace menagerie {

/// What the level-up popup shows of the animal a keeper level unlocks.
struct InfoUIAnimal {
  std::string nameAnimal;
  /// Icon name in the UI's icon atlas.
  std::string sAnimal;
};

/// Popup content by keeper level.
using InfoUIAnimalByLevel = std::map<int, InfoUIAnimal>;

}  // namespace menagerie

/// In a file: an array of {"level": 2, "nameAnimal": "Fox", "sAnimal": "Fox"}, each level once.
template <>
struct engine::FieldTraits<menagerie::InfoUIAnimalByLevel> {
  static void Copy(menagerie::InfoUIAnimalByLevel& dst, const menagerie::InfoUIAnimalByLevel& src,
                   const CopyContext&) {
    dst = src;
  }
  static void Load(menagerie::InfoUIAnimalByLevel& dst, const nlohmann::json& j, FieldLoadContext& ctx);
};
