#pragma once
#include "engine/prefs/PreferenceStore.hpp"
#include "prefs/PrefsRows.hpp"
#include "prefs/SqliteHandle.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class PrefsOpenFailure {
  None,
  Damaged,      // the file is not a usable preference database: salvage it and move it aside
  ForeignLog,   // the write-ahead log beside the file belongs to another database
  Newer,        // written by a newer version of the game: leave it as it is
  Unwritable,   // the file or its folder cannot be written (or opened) right now
};

struct PrefsOpenAttempt;

/// A preference database read without writing anything.
struct PrefsSnapshot {
  PrefsContents contents;
  std::optional<sqlite3_int64> identity;  // the number that tells one save from another
};

/// One open connection to a preference database with its statements prepared once. Every call
/// returns an SQLite result code (SQLITE_OK on success); `LastError` tells what went wrong.
class PrefsDatabase {
public:
  /// Opens `file` read-write, checks it, sets it up (WAL, synchronous NORMAL, schema) and reads it.
  /// With `expectedIdentity`, a database that tells another identity gives `ForeignLog`.
  static PrefsOpenAttempt Open(const std::filesystem::path& file,
                               std::optional<sqlite3_int64> expectedIdentity = std::nullopt);
  /// Reads `file` without writing anything, for a file this session must not change. Nothing
  /// when the file cannot be read at all.
  static std::optional<PrefsSnapshot> ReadOnly(const std::filesystem::path& file);

  int Put(std::string_view key, const PreferenceStore::Value& value);
  int Erase(std::string_view key);
  int EraseAll();
  int Begin();
  int Commit();
  /// Ends a failed transaction, if SQLite has not already rolled it back.
  void Rollback();
  /// Copies the write-ahead log into the database file, syncs it and empties the log.
  int Checkpoint();
  std::string LastError() const;

  /// Writes `values` in one transaction.
  int PutAll(const std::vector<std::pair<std::string, PreferenceStore::Value>>& values);
  /// Moves `rows` out of the table of values into the table `quarantine`, in one transaction.
  int Quarantine(const std::vector<PrefsRejectedRow>& rows);
  int SetIdentity(sqlite3_int64 identity);
  /// Writes a consistent copy of the database to `backup`, whole or not at all (see PrefsBackup).
  bool WriteBackup(const std::filesystem::path& backup, std::string& error);

private:
  explicit PrefsDatabase(SqliteConnection connection) : connection_(std::move(connection)) {}
  int Prepare();
  int Run(sqlite3_stmt* statement);

  // Declared first so that it is closed after the statements are finalized.
  SqliteConnection connection_;
  SqliteStatement put_, erase_, eraseAll_, begin_, commit_, rollback_;
};

struct PrefsOpenAttempt {
  std::unique_ptr<PrefsDatabase> db;  // set when failure is None
  PrefsOpenFailure failure = PrefsOpenFailure::None;
  std::string reason;
  PrefsContents contents;
  // Damaged or ForeignLog: the connection, still open on the file to salvage what reads; it closes
  // leaving the files as they are.
  SqliteConnection damaged;
};

}  // namespace engine
