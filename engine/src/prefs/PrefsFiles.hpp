#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// `file` with `suffix` appended to its name (`prefs.sqlite` + `-wal`).
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix);

/// True when anything (a file, a folder, a dangling link) has that name.
bool PathExists(const std::filesystem::path& path);

/// Removes a database and the files SQLite keeps beside it, ignoring any that are missing.
void RemoveWithCompanions(const std::filesystem::path& file);

/// Keeps a damaged database as it is under `<file>.corrupt-YYYYMMDD-HHMMSS` (`-N` added when that
/// name is taken): `file` itself gains that second name and stays in place until a replacement is
/// renamed over it, while the files SQLite keeps beside it (log, shared memory, journal) move to the
/// new name, so that none of them is replayed into the replacement. Returns the new name, or
/// nullopt with `error` telling why.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error);

/// When `file` was last written, in local time, for the log.
std::string WrittenAt(const std::filesystem::path& file);

}  // namespace engine
