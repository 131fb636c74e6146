#pragma once
#include <filesystem>
#include <optional>

namespace menagerie {

/// The game's data folder `Src/`: the one next to the executable when there is one (a copied or
/// installed game), else the source tree's, fixed when the game was built. A folder counts when
/// it holds Scenes/catalogue.json. nullopt when neither does.
std::optional<std::filesystem::path> FindSourceFolder(const std::filesystem::path& executable);

}  // namespace menagerie
