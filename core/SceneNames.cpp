/*
 * Tells whether a build index opens a zoo map by counting as maps the scenes listed before the
 * first hub or gallery scene.
 */
#include "core/SceneNames.hpp"

#include <algorithm>
#include <string_view>

#include "engine/data/SceneManager.hpp"

namespace menagerie {

bool IsMapScene(int buildIndex) {
  const auto names = engine::SceneManager::sceneNamesInBuildSettings();
  const auto firstNotMap = std::find_if(names.begin(), names.end(), [](std::string_view name) {
    return name == TRANSI_ZONE_SCENE || name == GALLERY_SCENE;
  });
  // With neither scene listed, each index inside the list passes.
  return buildIndex >= 0 && buildIndex < firstNotMap - names.begin();
}

}  // namespace menagerie
