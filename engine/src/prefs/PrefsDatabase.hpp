#pragma once
#include "engine/prefs/PreferenceStore.hpp"
#include "prefs/SqliteHandle.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// What a database held when it was read.
struct PrefsContents {
  std::vector<std::pair<std::string, PreferenceStore::Value>> values;
  int skippedRows = 0;  // rows whose type and value do not make a valid entry
};

enum class PrefsOpenFailure {
  None,
  Damaged,     // the file is not a usable preference database: move it aside
  Unwritable,  // the file or its folder cannot be written (or opened) right now
};

struct PrefsOpenAttempt;

/// One open connection to a preference database with its statements prepared once. Every call
/// returns an SQLite result code (SQLITE_OK on success); `LastError` tells what went wrong.
class PrefsDatabase {
public:
  /// Opens `file` read-write, checks it, sets it up (WAL, synchronous NORMAL, schema) and reads it.
  static PrefsOpenAttempt Open(const std::filesystem::path& file);
  /// Reads `file` without writing anything, for a folder that cannot be written. Empty when the
  /// file cannot be read at all.
  static PrefsContents ReadOnly(const std::filesystem::path& file);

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
};

}  // namespace engine
