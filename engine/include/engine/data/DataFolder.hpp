#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The game's data folder, `Src/`: scene files in Scenes/, templates in Resources/ and the
/// configuration files beside them (Config/...). The game finds it at run time, so a copied game
/// reads its own; until then it is the source tree the engine was built from, MENAGERIE_SRC_DIR.
class DataFolder {
public:
  /// Points the whole data folder at `folder` until Application::Reset restores the default.
  /// SceneManager::root() and Resources::root() follow it unless they were pointed elsewhere.
  static void SetRoot(std::filesystem::path folder);
  static std::filesystem::path root();
  /// The file `<root>/<path>` for a path such as "Config/publisher.json", or an empty path with
  /// `error` saying why the path is refused: empty, absolute, with backslashes, "." or ".."
  /// segments, or leading outside the folder through a link. Whether the file exists is not
  /// checked.
  static std::filesystem::path Resolve(std::string_view path, std::string& error);
};

}  // namespace engine
