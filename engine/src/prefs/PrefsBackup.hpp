#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace engine {

/// Writes a consistent copy of the open database `db` to `backup`, so that a reader finds either
/// the previous backup or the whole new one: the copy goes to `<backup>.tmp`, is synced to the
/// device, renamed over `backup`, and the folder is synced. Returns false with `error` telling why.
bool WritePrefsBackup(sqlite3* db, const std::filesystem::path& backup, std::string& error);

}  // namespace engine
