/*
 * Replaces a database backup in steps that each need the one before: SQLite writes a copy under a
 * temporary name, the copy is synced and renamed over the old backup, and the folder is synced.
 * The first failure ends the work and fills the error text.
 */
#include "prefs/PrefsBackup.hpp"

#include "prefs/SqliteHandle.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

bool SyncPath(const std::filesystem::path& path, int flags, std::string& error) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    // Formatted before close, which may change errno.
    error = fmt::format("cannot sync '{}': {}", path.string(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

bool CopyInto(sqlite3* db, const std::filesystem::path& target, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &raw, nullptr);
  SqliteStatement statement(raw);
  const std::string name = target.string();
  // Bound without a copy, so the name must outlive the step.
  if (rc == SQLITE_OK) rc = sqlite3_bind_text64(raw, 1, name.c_str(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) error = fmt::format("cannot copy the database to '{}': {}", name, sqlite3_errmsg(db));
  return rc == SQLITE_OK;
}

}  // namespace

bool WritePrefsBackup(sqlite3* db, const std::filesystem::path& backup, std::string& error) {
  const std::filesystem::path temporary = backup.string() + ".tmp";
  std::error_code ec;
  // VACUUM INTO refuses a target that exists: a copy left by a run that stopped half-way.
  std::filesystem::remove(temporary, ec);
  // Synced before the rename, or a power cut could leave the backup's name on incomplete data.
  bool ok = CopyInto(db, temporary, error) && SyncPath(temporary, O_RDONLY, error);
  if (ok && std::rename(temporary.c_str(), backup.c_str()) != 0) {
    error = fmt::format("cannot rename '{}' to '{}': {}", temporary.string(), backup.string(), std::strerror(errno));
    ok = false;
  }
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // A bare file name has no parent, so the current folder is synced.
  const std::filesystem::path folder = backup.has_parent_path() ? backup.parent_path() : ".";
  // A failure here returns false although the new backup already stands under its name.
  return SyncPath(folder, O_RDONLY | O_DIRECTORY, error);
}

}  // namespace engine
