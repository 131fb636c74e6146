#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace menagerie {

/// Why `file` is not a plain file of its own that the program may replace: it is a folder, a
/// device, a FIFO, a socket or a symbolic link (replacing a link or a device node would write
/// somewhere the player did not name), or nullopt when it is a regular file or does not exist.
std::optional<std::string> NotARegularFile(const std::filesystem::path& file);

/// Why `file` cannot take what the program writes at the end of a run (a report, a screenshot):
/// NotARegularFile, its folder is missing or not a folder, or nothing can be created there; or
/// nullopt when it can. Judged before the game starts; leaves nothing behind.
std::optional<std::string> OutputFileProblem(const std::filesystem::path& file);

/// The temporary file beside `file` that a whole-or-nothing write goes through.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file);

}  // namespace menagerie
