#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A scene of the catalogue: its name, build index and file.
struct SceneEntry {
  std::string name;
  int buildIndex = -1;
  std::filesystem::path file;
};

/// Reads `<folder>/catalogue.json`, `{"scenes": ["Name", ...]}`; at least one name, each a
/// unique plain file name. False with `error` (file, JSON path, what was expected) when it cannot be used.
bool ReadSceneCatalogue(const std::filesystem::path& folder, std::vector<std::string>& names,
                        std::string& error);

/// The catalogue entry for a name or build index of the current scenes folder; false with one
/// error logged when the catalogue cannot be read or has no such scene.
bool FindSceneEntry(std::string_view name, SceneEntry& entry);
bool FindSceneEntry(int buildIndex, SceneEntry& entry);

}  // namespace engine
