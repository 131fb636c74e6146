#include "prefs/PrefsDatabase.hpp"

#include "engine/core/Debug.hpp"
#include "prefs/PrefsBackup.hpp"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;
// Another process (a second copy of the game) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 250;

// `type` is the index of the value's alternative in PreferenceStore::Value (0 int, 1 float,
// 2 string). `value` has no declared type, so SQLite applies no affinity and keeps each value as
// it was bound: a string that looks like a number stays a string.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
    "  value"
    ") WITHOUT ROWID;"
    // Entries whose value did not fit their type, kept as they were found.
    "CREATE TABLE IF NOT EXISTS quarantine(key, type, value, reason TEXT NOT NULL);"
    // A random number that tells this save from any other; its backup carries the same.
    "CREATE TABLE IF NOT EXISTS identity(id INTEGER NOT NULL);"
    "INSERT INTO identity(id) SELECT random() WHERE NOT EXISTS (SELECT 1 FROM identity);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
const char* TextPointer(std::string_view text) { return text.data() ? text.data() : ""; }

// Runs a statement and gives the first column of its first row as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  out.clear();
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    if (const auto* text = sqlite3_column_text(raw, 0)) out = reinterpret_cast<const char*>(text);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<sqlite3_int64> ReadIdentity(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT id FROM identity LIMIT 1", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return std::nullopt;
  }
  SqliteStatement statement(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(raw, 0);
}

// A save made before the quarantine and identity tables existed gains them on its first open.
bool HasEveryTable(sqlite3* db) {
  std::string count;
  return QueryText(db,
                   "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                   "name IN ('prefs', 'quarantine', 'identity')",
                   count) == SQLITE_OK &&
         count == "3";
}

// The integrity check lists one problem per line; the log wants a single line.
std::string OneLine(std::string text) {
  constexpr std::size_t kMaxLength = 300;
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
  return text;
}

// SQLite reads '%', '?' and '#' in a URI as escapes, the query and the fragment.
std::string FileUri(const std::filesystem::path& file) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(file, ec);
  std::string uri = "file:";
  for (char c : (ec ? file : absolute).string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

PrefsOpenAttempt PrefsDatabase::Open(const std::filesystem::path& file, std::optional<sqlite3_int64> expectedIdentity) {
  PrefsOpenAttempt attempt;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  SqliteConnection connection(raw);
  auto fail = [&attempt, &connection, raw](PrefsOpenFailure failure, std::string reason) {
    // Closing would otherwise checkpoint the log into the file and delete the log, changing the
    // evidence that is about to be moved aside, or a file that is not ours to change.
    if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    attempt.failure = failure;
    attempt.reason = std::move(reason);
    if (failure == PrefsOpenFailure::Damaged || failure == PrefsOpenFailure::ForeignLog) {
      attempt.damaged = std::move(connection);
    }
    return std::move(attempt);
  };
  auto failWith = [&](int code) {
    return fail(IsDamage(code) ? PrefsOpenFailure::Damaged : PrefsOpenFailure::Unwritable,
                raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
  };
  if (rc != SQLITE_OK) return failWith(rc);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // SQLite quietly falls back to read-only when the file's permissions refuse writing.
  if (sqlite3_db_readonly(raw, "main") == 1) return fail(PrefsOpenFailure::Unwritable, "the file is read-only");

  // Nothing is written before these checks: a file from a newer game or with a foreign log must
  // stay exactly as it is.
  std::string answer;
  if ((rc = QueryText(raw, "PRAGMA user_version", answer)) != SQLITE_OK) return failWith(rc);
  const long version = std::strtol(answer.c_str(), nullptr, 10);
  if (version > kSchemaVersion) {
    return fail(PrefsOpenFailure::Newer, fmt::format("it was written by a newer version of the game (schema {}, "
                                                     "this version knows schema {})",
                                                     version, kSchemaVersion));
  }
  if ((rc = QueryText(raw, "PRAGMA quick_check", answer)) != SQLITE_OK) return failWith(rc);
  if (answer != "ok") return fail(PrefsOpenFailure::Damaged, "integrity check: " + OneLine(answer));
  const auto identity = ReadIdentity(raw);
  if (expectedIdentity && identity != expectedIdentity) {
    return fail(PrefsOpenFailure::ForeignLog, "its write-ahead log holds another save than its backup");
  }

  // Every change appends one page to the log, and each automatic checkpoint syncs the whole log to
  // the device: small pages keep that stall short. Only a new file takes this; later, the file's
  // own page size holds.
  if ((rc = sqlite3_exec(raw, "PRAGMA page_size=1024", nullptr, nullptr, nullptr)) != SQLITE_OK) return failWith(rc);
  if ((rc = QueryText(raw, "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) return failWith(rc);
  if (answer != "wal") {
    Debug::LogWarning("PreferenceStore: '{}' cannot use a write-ahead log (journal mode is '{}'); changes are "
                      "still written at once, more slowly",
                      file.string(), answer);
  }
  if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failWith(rc);
  }
  if ((version < kSchemaVersion || !HasEveryTable(raw)) &&
      (rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failWith(rc);
  }

  std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(std::move(connection)));
  if ((rc = db->Prepare()) != SQLITE_OK) {
    // The schema was read without trouble, so an error here means a table of another layout.
    if ((rc & 0xff) == SQLITE_ERROR) {
      return fail(PrefsOpenFailure::Damaged, "its table has an unexpected layout: " + db->LastError());
    }
    return fail(IsDamage(rc) ? PrefsOpenFailure::Damaged : PrefsOpenFailure::Unwritable, db->LastError());
  }
  if ((rc = ReadPrefsRows(raw, attempt.contents)) != SQLITE_OK) {
    return fail(IsDamage(rc) ? PrefsOpenFailure::Damaged : PrefsOpenFailure::Unwritable, db->LastError());
  }
  attempt.db = std::move(db);
  return attempt;
}

std::optional<PrefsSnapshot> PrefsDatabase::ReadOnly(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // A plain read-only open needs the -shm file to exist or be creatable; `immutable` reads the
  // database file alone, which is all there is after a clean close.
  for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(file) + query;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    SqliteConnection connection(raw);
    if (rc != SQLITE_OK) continue;
    PrefsSnapshot snapshot;
    if (ReadPrefsRows(raw, snapshot.contents) != SQLITE_OK) continue;
    snapshot.identity = ReadIdentity(raw);
    return snapshot;
  }
  return std::nullopt;
}

int PrefsDatabase::Prepare() {
  struct Entry {
    SqliteStatement& statement;
    const char* sql;
  };
  const Entry entries[] = {
      {put_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
      {erase_, "DELETE FROM prefs WHERE key = ?1"},
      {eraseAll_, "DELETE FROM prefs"},
      {begin_, "BEGIN IMMEDIATE"},
      {commit_, "COMMIT"},
      {rollback_, "ROLLBACK"},
  };
  for (const auto& entry : entries) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(connection_.get(), entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    entry.statement.reset(raw);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int PrefsDatabase::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  // The bound key and text point into the caller's memory; leave nothing that could dangle.
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int PrefsDatabase::Put(std::string_view key, const PreferenceStore::Value& value) {
  sqlite3_stmt* s = put_.get();
  int rc = sqlite3_bind_text64(s, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
  if (rc == SQLITE_OK) {
    if (const int* i = std::get_if<int>(&value)) {
      rc = sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      rc = sqlite3_bind_double(s, 3, *f);
    } else {
      const auto& text = std::get<std::string>(value);
      rc = sqlite3_bind_text64(s, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(s);
    return rc;
  }
  return Run(s);
}

int PrefsDatabase::Erase(std::string_view key) {
  const int rc = sqlite3_bind_text64(erase_.get(), 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(erase_.get());
    return rc;
  }
  return Run(erase_.get());
}

int PrefsDatabase::EraseAll() { return Run(eraseAll_.get()); }
int PrefsDatabase::Begin() { return Run(begin_.get()); }
int PrefsDatabase::Commit() { return Run(commit_.get()); }

void PrefsDatabase::Rollback() {
  if (!sqlite3_get_autocommit(connection_.get())) Run(rollback_.get());
}

int PrefsDatabase::Checkpoint() {
  return sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::string PrefsDatabase::LastError() const { return sqlite3_errmsg(connection_.get()); }

int PrefsDatabase::PutAll(const std::vector<std::pair<std::string, PreferenceStore::Value>>& values) {
  int rc = Begin();
  for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) rc = Put(it->first, it->second);
  if (rc == SQLITE_OK) rc = Commit();
  if (rc != SQLITE_OK) Rollback();
  return rc;
}

// Rare (a damaged save), so its statements are prepared here rather than kept.
int PrefsDatabase::Quarantine(const std::vector<PrefsRejectedRow>& rows) {
  sqlite3* db = connection_.get();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "INSERT INTO quarantine(key, type, value, reason) VALUES(?1, ?2, ?3, ?4)", -1,
                              &raw, nullptr);
  SqliteStatement insert(raw);
  raw = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &raw, nullptr);
  SqliteStatement erase(raw);
  if (rc == SQLITE_OK) rc = Begin();
  for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
    // Bound as they were read, so that the copy is the stored value itself, of its own type.
    rc = sqlite3_bind_value(insert.get(), 1, it->key.get());
    if (rc == SQLITE_OK) rc = sqlite3_bind_value(insert.get(), 2, it->type.get());
    if (rc == SQLITE_OK) rc = sqlite3_bind_value(insert.get(), 3, it->value.get());
    if (rc == SQLITE_OK) {
      rc = sqlite3_bind_text64(insert.get(), 4, it->description.data(), it->description.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
    }
    if (rc == SQLITE_OK) rc = Run(insert.get());
    if (rc == SQLITE_OK) rc = sqlite3_bind_value(erase.get(), 1, it->key.get());
    if (rc == SQLITE_OK) rc = Run(erase.get());
  }
  if (rc == SQLITE_OK) rc = Commit();
  if (rc != SQLITE_OK) Rollback();
  return rc;
}

int PrefsDatabase::SetIdentity(sqlite3_int64 identity) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(connection_.get(), "UPDATE identity SET id = ?1", -1, &raw, nullptr);
  SqliteStatement update(raw);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(raw, 1, identity);
  if (rc == SQLITE_OK) rc = Run(raw);
  return rc;
}

bool PrefsDatabase::WriteBackup(const std::filesystem::path& backup, std::string& error) {
  return WritePrefsBackup(connection_.get(), backup, error);
}

}  // namespace engine
