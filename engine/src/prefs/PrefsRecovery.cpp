/*
 * Runs the opening of the save in a fixed order: folder, lock, a look at the log, then the open
 * itself, whose failure kind picks the way on. A good save is backed up, a damaged one or one with
 * a foreign log goes to the salvage, and the rest end in memory without a database. The lock is
 * handed to the result last.
 */
#include "prefs/PrefsRecovery.hpp"

#include "engine/core/Debug.hpp"
#include "prefs/PrefsSalvage.hpp"

#include <string>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A log with frames in it is left by a run that did not close; it is replayed at open.
bool HasContent(const fs::path& file) {
  std::error_code ec;
  // A missing file sets `ec` and so counts as having no content.
  const auto size = fs::file_size(file, ec);
  return !ec && size > 0;
}

PrefsOpenResult InMemory(const fs::path& file, std::string_view what) {
  PrefsOpenResult result;
  // If even this read fails, the contents stay empty and the line below reports 0 values.
  if (auto snapshot = PrefsDatabase::ReadOnly(file)) result.contents = std::move(snapshot->contents);
  Debug::LogError("PreferenceStore: '{}' {}; {} saved values were read and this session's changes are kept in "
                  "memory only",
                  file.string(), what, result.contents.values.size());
  return result;
}

PrefsOpenResult Opened(const fs::path& file, const fs::path& backup, PrefsOpenAttempt attempt) {
  // Runs before the backup, so the backup is taken of the save after its rejected entries were
  // dealt with. A failed backup costs only a warning.
  SetAsideRejected(file, *attempt.db, attempt.contents.rejected);
  std::string error;
  if (!attempt.db->WriteBackup(backup, error)) {
    Debug::LogWarning("PreferenceStore: could not refresh the backup of '{}' ({}); the last one is kept",
                      file.string(), error);
  }
  return {std::move(attempt.db), std::move(attempt.contents), nullptr};
}

}  // namespace

PrefsOpenResult OpenPrefsDatabase(const fs::path& dataDirectory, const fs::path& file) {
  std::error_code ec;
  fs::create_directories(dataDirectory, ec);
  if (ec) {
    Debug::LogError("PreferenceStore: cannot create the data folder '{}' ({}); preferences are kept in memory "
                    "only for this session",
                    dataDirectory.string(), ec.message());
    return {};
  }

  const fs::path lockFile = file.string() + ".lock";
  auto lock = std::make_unique<PrefsLock>(PrefsLock::Acquire(lockFile));
  // An unavailable lock (a folder that cannot be written, a file system without locks) does not
  // stop the store: the open below finds out whether the save can be written at all.
  if (lock->GetState() == PrefsLock::State::InUse) {
    return InMemory(file, fmt::format("is in use by another copy of the game (it holds '{}')", lockFile.string()));
  }

  const fs::path backup = file.string() + ".bak";
  std::optional<sqlite3_int64> expectedIdentity;
  // Measured before the open, which can replay and change the log.
  const bool logHasContent = HasContent(file.string() + "-wal");
  if (logHasContent) {
    // Without a readable backup this stays empty, and the open gets no identity to check the log
    // against.
    if (auto snapshot = PrefsDatabase::ReadOnly(backup)) expectedIdentity = snapshot->identity;
  }
  PrefsOpenAttempt attempt = PrefsDatabase::Open(file, expectedIdentity);
  PrefsOpenResult result;
  switch (attempt.failure) {
    case PrefsOpenFailure::None: result = Opened(file, backup, std::move(attempt)); break;
    case PrefsOpenFailure::Newer:
      // Returning here drops the lock, as nothing will be written.
      return InMemory(file, fmt::format("is left untouched: {}", attempt.reason));
    case PrefsOpenFailure::Unwritable:
      return InMemory(file, fmt::format("cannot be written ({})", attempt.reason));
    case PrefsOpenFailure::Damaged:
    case PrefsOpenFailure::ForeignLog:
      result = RecoverDamagedPrefs(file, backup, logHasContent, std::move(attempt));
      break;
  }
  // Reached after a recovery too, even one that gave no database.
  result.lock = std::move(lock);
  return result;
}

}  // namespace engine
