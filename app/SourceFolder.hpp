#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace menagerie {

/// The files of the game data folder that the game reads at start, relative to it.
inline constexpr std::array<const char*, 3> kRequiredDataFiles{"Scenes/catalogue.json", "Config/publisher.json",
                                                               "Resources/UI/Icons.json"};

/// The game data folder chosen, or why there is none.
struct SourceFolder {
  std::optional<std::filesystem::path> folder;
  /// Says which folder was looked at and which files it lacks; empty when `folder` is set.
  std::string problem;
};

/// The game's data folder `Src/`: the one next to the executable when there is one (a copied or
/// installed game), else the source tree's, fixed when the game was built. The folder chosen
/// must hold every file of kRequiredDataFiles; a copy that lacks one is refused, naming it,
/// rather than read from the source tree behind the player's back.
SourceFolder FindSourceFolder(const std::filesystem::path& executable);

}  // namespace menagerie
