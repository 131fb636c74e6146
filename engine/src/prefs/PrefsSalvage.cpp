#include "prefs/PrefsSalvage.hpp"

#include "engine/core/Debug.hpp"
#include "prefs/PrefsFiles.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxRejectedLines = 20;

// The file as it was before its log was replayed, copied alone to `replacement` and opened there.
std::optional<PrefsOpenAttempt> OpenWithoutLog(const fs::path& file, const fs::path& replacement,
                                               std::optional<sqlite3_int64> expectedIdentity) {
  std::error_code ec;
  if (!fs::copy_file(file, replacement, ec) || ec) return std::nullopt;
  PrefsOpenAttempt attempt = PrefsDatabase::Open(replacement, expectedIdentity);
  if (attempt.failure == PrefsOpenFailure::None) return attempt;
  attempt.damaged.reset();
  RemoveWithCompanions(replacement);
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
  if (!ec && PathExists(log)) fs::copy_file(log, WithSuffix(copy, "-wal"), ec);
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

// Writes `kept` into a fresh database at `replacement`; null with `error` telling why.
std::unique_ptr<PrefsDatabase> WriteFresh(const fs::path& replacement, const KeptEntries& kept, std::string& error) {
  PrefsOpenAttempt fresh = PrefsDatabase::Open(replacement);
  if (fresh.failure != PrefsOpenFailure::None) {
    error = fresh.reason;
    return nullptr;
  }
  int rc = fresh.db->PutAll(kept.contents.values);
  // The backup stays this save's own, so that a later check of the log against it still holds.
  if (rc == SQLITE_OK && kept.identity) rc = fresh.db->SetIdentity(*kept.identity);
  if (rc != SQLITE_OK) {
    error = fresh.db->LastError();
    return nullptr;
  }
  return std::move(fresh.db);
}

// Entries set aside in the replacement, named in the log once the replacement is in place.
std::string QuarantineOutcome(PrefsDatabase& db, const std::vector<PrefsRejectedRow>& rows) {
  if (rows.empty() || db.Quarantine(rows) == SQLITE_OK) return "moved it to the table 'quarantine'";
  return fmt::format("could not move it to the table 'quarantine' ({})", db.LastError());
}

void LogRejected(const fs::path& file, const std::vector<PrefsRejectedRow>& rows, const std::string& outcome) {
  for (std::size_t i = 0; i < rows.size() && i < kMaxRejectedLines; ++i) {
    Debug::LogError("PreferenceStore: '{}': {}, which does not fit; {} and the default is used", file.string(),
                    rows[i].description, outcome);
  }
  if (rows.size() > kMaxRejectedLines) {
    Debug::LogError("PreferenceStore: '{}': {} more entries like these, set aside the same way", file.string(),
                    rows.size() - kMaxRejectedLines);
  }
}

PrefsOpenResult KeptInMemory(KeptEntries kept) { return {nullptr, std::move(kept.contents), nullptr}; }

}  // namespace

PrefsOpenResult RecoverDamagedPrefs(const fs::path& file, const fs::path& backup, bool logHadContent,
                                    PrefsOpenAttempt damaged) {
  const bool foreignLog = damaged.failure == PrefsOpenFailure::ForeignLog;
  PrefsContents salvaged = foreignLog ? PrefsContents{} : SalvageEntries(file, damaged.damaged.get());
  damaged.damaged.reset();
  auto backedUp = PrefsDatabase::ReadOnly(backup);

  // The replacement is complete before it takes the damaged file's place: a game stopped half-way
  // finds the damaged file again, and salvages it again, never a half-filled save.
  const fs::path replacement = WithSuffix(file, ".new");
  RemoveWithCompanions(replacement);
  KeptEntries kept;
  std::unique_ptr<PrefsDatabase> db;
  if (logHadContent) {
    if (auto alone = OpenWithoutLog(file, replacement, backedUp ? backedUp->identity : std::nullopt)) {
      kept.whence = fmt::format("kept the {} values of the file without its write-ahead log",
                                alone->contents.values.size());
      kept.contents = std::move(alone->contents);
      db = std::move(alone->db);
    }
  }
  std::string error;
  if (!db) {
    kept = ChooseEntries(backup, foreignLog, std::move(salvaged), std::move(backedUp));
    db = WriteFresh(replacement, kept, error);
  }
  const std::string outcome = db ? QuarantineOutcome(*db, kept.contents.rejected) : std::string();
  if (db && db->Checkpoint() != SQLITE_OK) {
    error = db->LastError();
    db.reset();
  }
  if (!db) {
    RemoveWithCompanions(replacement);
    Debug::LogError("PreferenceStore: '{}' could not be used ({}); {}, but a fresh database cannot be written beside "
                    "it ({}), so the file is left as it is and they are kept in memory only for this session",
                    file.string(), damaged.reason, kept.whence, error);
    return KeptInMemory(std::move(kept));
  }
  db.reset();

  const auto aside = KeepAside(file, error);
  std::error_code ec;
  if (aside) fs::rename(replacement, file, ec);
  if (!aside || ec) {
    RemoveWithCompanions(replacement);
    Debug::LogError("PreferenceStore: '{}' is damaged ({}) and could not be replaced ({}); {}, kept in memory only "
                    "for this session",
                    file.string(), damaged.reason, aside ? ec.message() : error, kept.whence);
    return KeptInMemory(std::move(kept));
  }
  PrefsOpenAttempt reopened = PrefsDatabase::Open(file);
  if (reopened.failure != PrefsOpenFailure::None) {
    Debug::LogError("PreferenceStore: '{}' could not be used ({}); moved it to '{}' and {}, but the new file cannot "
                    "be opened ({}), so they are kept in memory only for this session",
                    file.string(), damaged.reason, aside->string(), kept.whence, reopened.reason);
    return KeptInMemory(std::move(kept));
  }
  Debug::LogError("PreferenceStore: '{}' could not be used ({}); moved it to '{}' and {}", file.string(),
                  damaged.reason, aside->string(), kept.whence);
  LogRejected(file, kept.contents.rejected, outcome);
  return {std::move(reopened.db), std::move(reopened.contents), nullptr};
}

void SetAsideRejected(const fs::path& file, PrefsDatabase& db, const std::vector<PrefsRejectedRow>& rows) {
  LogRejected(file, rows, QuarantineOutcome(db, rows));
}

}  // namespace engine
