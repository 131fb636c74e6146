#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class PrefsDatabase;
class PrefsLock;

/// Typed values (int, float, string) under string keys, kept in one SQLite database file,
/// `<dataDirectory>/prefs.sqlite`.
///
/// Reads come from an in-memory copy and never touch the disk. Every change is written through in
/// its own transaction before the call returns, so it survives the process being killed right
/// after (a power cut may still lose the last changes until `Save`).
///
/// Each key holds one type. Reading a key as another type gives the default, with no conversion:
/// `GetInt` of a float key does not truncate it, `GetFloat` of an int key does not widen it.
/// Setting a key with another type replaces both its type and its value.
///
/// The store never throws or stops the game over its file, and never drops a saved value unseen:
/// - each start that opens the database cleanly copies it to `prefs.sqlite.bak` (whole or not at
///   all);
/// - a database that fails its integrity check, or reads only in part, is moved aside as
///   `prefs.sqlite.corrupt-YYYYMMDD-HHMMSS` (with its -wal/-shm); every entry that still reads goes
///   into a fresh one, with the backup's entries for the parts that did not read; a database of
///   which nothing reads is restored from the backup;
/// - a write-ahead log that belongs to another database is moved aside with it, and the file
///   without that log (or else the backup) is used;
/// - an entry whose value does not fit its type (an int beyond 32 bits, a REAL or TEXT where an int
///   is recorded) is moved to the table `quarantine` of the same file and reads as the default;
/// - a database written by a newer version of the game, or held by another copy of the game
///   (through `prefs.sqlite.lock`), is read and left as it is: changes stay in memory;
/// - a folder or disk that cannot be written keeps every value in memory for the session (and a
///   write that failed is retried with the next change or `Save`).
/// Each of these logs one error line saying what was kept (one per entry set aside), not one per
/// change.
///
/// Not thread-safe: use it from the game thread only.
class PreferenceStore {
public:
  /// A stored value; the alternative's index is the type recorded in the database.
  using Value = std::variant<int, float, std::string>;

  /// The database file's name inside the data directory.
  static constexpr const char* kFileName = "prefs.sqlite";

  /// Opens (or creates) `<dataDirectory>/prefs.sqlite`, creating the folder if missing, and reads
  /// every value into memory. Problems are logged and leave a working (possibly memory-only) store.
  explicit PreferenceStore(const std::filesystem::path& dataDirectory);
  /// Closes the database; changes that could not be written are tried once more, silently.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);

  /// True whatever the key's type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes any changes still pending, then moves the write-ahead log into the database file and
  /// syncs it to the device. Returns false when something is still not on disk.
  bool Save();

  /// False while changes are only kept in memory (no usable database, or a write failed).
  bool IsPersistent() const;
  const std::filesystem::path& DatabasePath() const { return file_; }

  /// The game's store, opened on first use in `DataDirectory()`. Lives until `CloseCurrent`,
  /// `SetDataDirectory` or the end of the process.
  static PreferenceStore& Current();
  /// Chooses the folder of the current store (an empty path goes back to the default); closes the
  /// current store if one is open, so the next `Current()` opens the new folder.
  static void SetDataDirectory(std::filesystem::path directory);
  /// The folder chosen with `SetDataDirectory`, or else `DefaultDataDirectory()`.
  static std::filesystem::path DataDirectory();
  /// Closes the current store; the next `Current()` reopens it from `DataDirectory()`.
  static void CloseCurrent();
  /// `$XDG_DATA_HOME/menagerie` when that variable holds an absolute path, otherwise
  /// `$HOME/.local/share/menagerie` (the account's home folder when HOME is unset).
  static std::filesystem::path DefaultDataDirectory();

private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  template <class T> T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);
  void Persist(std::string_view key);
  bool WriteKey(std::string_view key);
  bool FlushPending(bool quiet);
  void ReportWriteFailure();
  bool HasPending() const { return clearAllPending_ || !pendingKeys_.empty(); }

  std::filesystem::path file_;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  // Declared before the database so that the save stays locked until the database is closed.
  std::unique_ptr<PrefsLock> lock_;
  std::unique_ptr<PrefsDatabase> db_;  // null: memory only for this session
  // Changes whose write failed; the disk is behind memory until they are flushed.
  std::set<std::string, std::less<>> pendingKeys_;
  bool clearAllPending_ = false;
  bool writeFailureLogged_ = false;
};

}  // namespace engine
