/*
 * Settles on a single folder to read game data from and tests it for each required file, so the
 * caller gets either a path or a message.
 */
#include "SourceFolder.hpp"

#include <fmt/format.h>

#include <system_error>
#include <vector>

namespace menagerie {

SourceFolder FindSourceFolder(const std::filesystem::path& executable) {
  std::error_code error;
  const std::filesystem::path besideExecutable = executable.parent_path() / "Src";
  const bool copied = std::filesystem::exists(besideExecutable, error);
  const std::filesystem::path folder = copied ? besideExecutable : std::filesystem::path(MENAGERIE_SRC_DIR);
  std::vector<std::string> missing;
  // Goes through the whole list instead of stopping at the first gap, so one message names each
  // absent file.
  for (const char* file : kRequiredDataFiles)
    if (!std::filesystem::is_regular_file(folder / file, error)) missing.emplace_back(file);
  if (missing.empty()) return {folder, {}};
  return {std::nullopt,
          fmt::format("the game data folder {} ({}) lacks {}", folder.string(),
                      copied ? "next to the executable" : "of the source tree this game was built from",
                      fmt::join(missing, ", "))};
}

}  // namespace menagerie
