#include "prefs/PrefsSalvage.hpp"

#include "engine/core/Debug.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside a database. They travel with it: a stale log left beside a fresh
// database would be replayed into it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideNames = 100;
constexpr std::size_t kMaxRejectedLines = 20;

std::string LocalTime(std::time_t when, const char* format) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

void RemoveWithCompanions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kCompanionSuffixes) fs::remove(WithSuffix(file, suffix), ec);
}

// Renames `file` and its companions to `<file>.corrupt-<time stamp>`; returns that name, or nullopt
// with `error` telling why.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string stem = file.string() + ".corrupt-" + LocalTime(std::time(nullptr), "%Y%m%d-%H%M%S");
  fs::path aside = stem;
  for (int n = 1; Exists(aside) && n < kMaxAsideNames; ++n) aside = stem + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!Exists(companion)) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec && !fs::remove(companion, ec)) {
      error = fmt::format("'{}' could not be moved or removed: {}", companion.string(), ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

std::string WrittenAt(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? LocalTime(info.st_mtime, "%Y-%m-%d %H:%M:%S") : "at an unknown time";
}

// The damaged file as it was before its log was replayed: a copy of it alone, opened as the save.
std::optional<PrefsOpenAttempt> OpenWithoutLog(const fs::path& aside, const fs::path& file,
                                               std::optional<sqlite3_int64> expectedIdentity) {
  std::error_code ec;
  if (!fs::copy_file(aside, file, ec) || ec) return std::nullopt;
  PrefsOpenAttempt attempt = PrefsDatabase::Open(file, expectedIdentity);
  if (attempt.failure == PrefsOpenFailure::None) return attempt;
  attempt.damaged.reset();
  RemoveWithCompanions(file);
  return std::nullopt;
}

std::optional<std::size_t> PageSize(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK || sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
  const sqlite3_int64 size = sqlite3_column_int64(raw, 0);
  return size > 0 ? std::optional<std::size_t>(size) : std::nullopt;
}

// A copy of `file` that ends at its last whole page, with the log beside it; nullopt when the file
// ends on a page boundary (or cannot be copied).
std::optional<fs::path> WholePagesCopy(const fs::path& file, sqlite3* damaged) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  const auto page = PageSize(damaged);
  if (ec || !page || size % *page == 0) return std::nullopt;
  const fs::path copy = WithSuffix(file, ".salvage");
  RemoveWithCompanions(copy);
  const fs::path log = WithSuffix(file, "-wal");
  fs::copy_file(file, copy, ec);
  if (!ec) fs::resize_file(copy, size - size % *page, ec);
  if (!ec && Exists(log)) fs::copy_file(log, WithSuffix(copy, "-wal"), ec);
  if (!ec) return copy;
  RemoveWithCompanions(copy);
  return std::nullopt;
}

// A file cut off inside a page reads that page with zeros for its lost part, so the entries on it
// come back mangled instead of failing to read. The salvage reads a copy without that page, which
// then fails like any page that is gone, and its keys are refilled from the backup.
PrefsContents SalvageEntries(const fs::path& file, sqlite3* damaged) {
  const auto copy = WholePagesCopy(file, damaged);
  if (!copy) return SalvagePrefsRows(damaged);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(copy->c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  PrefsContents salvaged;
  {
    SqliteConnection connection(raw);
    salvaged = rc == SQLITE_OK ? SalvagePrefsRows(raw) : SalvagePrefsRows(damaged);
  }
  RemoveWithCompanions(*copy);
  return salvaged;
}

struct KeptEntries {
  PrefsContents contents;
  std::string whence;  // for the log
  std::optional<sqlite3_int64> identity;
};

// Entries of the backup whose keys lie in the stretches that could not be read: they were lost
// to the damage, whereas a key missing elsewhere was deleted after the backup was made.
int RefillFromBackup(PrefsContents& salvaged, PrefsContents& backedUp) {
  std::unordered_set<std::string_view> read;
  for (const auto& [key, value] : salvaged.values) read.insert(key);
  std::vector<std::pair<std::string, PreferenceStore::Value>> refilled;
  for (auto& [key, value] : backedUp.values) {
    const auto lost = [&key](const PrefsKeyRange& range) { return range.Holds(key); };
    if (!read.contains(key) && std::any_of(salvaged.unreadable.begin(), salvaged.unreadable.end(), lost)) {
      refilled.emplace_back(std::move(key), std::move(value));
    }
  }
  for (auto& entry : refilled) salvaged.values.push_back(std::move(entry));
  return static_cast<int>(refilled.size());
}

KeptEntries ChooseEntries(const fs::path& backup, bool foreignLog, PrefsContents salvaged,
                          std::optional<PrefsSnapshot> backedUp) {
  std::optional<sqlite3_int64> identity = backedUp ? backedUp->identity : std::nullopt;
  if (!foreignLog && !salvaged.NothingRead()) {
    const auto read = salvaged.values.size();
    const auto skipped = salvaged.unreadable.size();
    if (skipped == 0) return {std::move(salvaged), fmt::format("kept all {} values, which still read", read), identity};
    const int refilled = backedUp ? RefillFromBackup(salvaged, backedUp->contents) : 0;
    std::string whence = fmt::format("kept the {} values that still read ({} unreadable stretches skipped)", read,
                                     skipped);
    if (refilled > 0) {
      whence += fmt::format(" and {} values of those stretches from the backup '{}' written {}", refilled,
                            backup.string(), WrittenAt(backup));
    }
    return {std::move(salvaged), std::move(whence), identity};
  }
  const char* why = foreignLog ? "its entries are another save's" : "nothing in it could be read";
  if (!backedUp) return {{}, fmt::format("{} and there is no backup: started with empty preferences", why), {}};
  const auto count = backedUp->contents.values.size();
  return {std::move(backedUp->contents),
          fmt::format("{}: restored {} values from the backup '{}' written {}", why, count, backup.string(),
                      WrittenAt(backup)),
          identity};
}

}  // namespace

PrefsOpenResult RecoverDamagedPrefs(const fs::path& file, const fs::path& backup, bool logHadContent,
                                    PrefsOpenAttempt damaged) {
  const bool foreignLog = damaged.failure == PrefsOpenFailure::ForeignLog;
  PrefsContents salvaged = foreignLog ? PrefsContents{} : SalvageEntries(file, damaged.damaged.get());
  damaged.damaged.reset();
  auto backedUp = PrefsDatabase::ReadOnly(backup);

  std::string moveError;
  const auto aside = MoveAside(file, moveError);
  if (!aside) {
    auto kept = ChooseEntries(backup, foreignLog, std::move(salvaged), std::move(backedUp));
    Debug::LogError("PreferenceStore: '{}' is damaged ({}) and could not be moved aside ({}); {}, kept in memory "
                    "only for this session",
                    file.string(), damaged.reason, moveError, kept.whence);
    return {nullptr, std::move(kept.contents), nullptr};
  }

  if (logHadContent) {
    if (auto alone = OpenWithoutLog(*aside, file, backedUp ? backedUp->identity : std::nullopt)) {
      Debug::LogError("PreferenceStore: '{}' could not be used with its write-ahead log ({}); moved both to '{}' "
                      "and kept the {} values of the file without that log",
                      file.string(), damaged.reason, aside->string(), alone->contents.values.size());
      SetAsideRejected(file, *alone->db, alone->contents.rejected);
      return {std::move(alone->db), std::move(alone->contents), nullptr};
    }
  }

  auto kept = ChooseEntries(backup, foreignLog, std::move(salvaged), std::move(backedUp));
  PrefsOpenAttempt fresh = PrefsDatabase::Open(file);
  int rc = fresh.failure == PrefsOpenFailure::None ? fresh.db->PutAll(kept.contents.values) : SQLITE_CANTOPEN;
  // The backup stays this save's own, so that a later check of the log against it still holds.
  if (rc == SQLITE_OK && kept.identity) rc = fresh.db->SetIdentity(*kept.identity);
  if (rc != SQLITE_OK) {
    Debug::LogError("PreferenceStore: '{}' could not be used ({}); moved it to '{}' and {}, but a fresh database "
                    "cannot be written there ({}), so they are kept in memory only for this session",
                    file.string(), damaged.reason, aside->string(), kept.whence,
                    fresh.db ? fresh.db->LastError() : fresh.reason);
    return {nullptr, std::move(kept.contents), nullptr};
  }
  Debug::LogError("PreferenceStore: '{}' could not be used ({}); moved it to '{}' and {}", file.string(),
                  damaged.reason, aside->string(), kept.whence);
  SetAsideRejected(file, *fresh.db, kept.contents.rejected);
  return {std::move(fresh.db), std::move(kept.contents), nullptr};
}

void SetAsideRejected(const fs::path& file, PrefsDatabase& db, const std::vector<PrefsRejectedRow>& rows) {
  if (rows.empty()) return;
  const bool moved = db.Quarantine(rows) == SQLITE_OK;
  const std::string outcome = moved ? "moved it to the table 'quarantine'"
                                    : fmt::format("could not move it to the table 'quarantine' ({})", db.LastError());
  for (std::size_t i = 0; i < rows.size() && i < kMaxRejectedLines; ++i) {
    Debug::LogError("PreferenceStore: '{}': {}, which does not fit; {} and the default is used", file.string(),
                    rows[i].description, outcome);
  }
  if (rows.size() > kMaxRejectedLines) {
    Debug::LogError("PreferenceStore: '{}': {} more entries like these, set aside the same way", file.string(),
                    rows.size() - kMaxRejectedLines);
  }
}

}  // namespace engine
