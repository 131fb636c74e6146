#include "SourceFolder.hpp"

#include <array>
#include <system_error>

namespace menagerie {

std::optional<std::filesystem::path> FindSourceFolder(const std::filesystem::path& executable) {
  const std::array<std::filesystem::path, 2> candidates{executable.parent_path() / "Src",
                                                        std::filesystem::path(MENAGERIE_SRC_DIR)};
  for (const auto& folder : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / "Scenes" / "catalogue.json", error)) return folder;
  }
  return std::nullopt;
}

}  // namespace menagerie
