/*
 * Answers preference reads from an in-memory map and writes each change through to an SQLite
 * database. The constructor fills the map from disk; setters and deletions change the map first,
 * since the write looks the key up there. A failed write leaves its key in a backlog, retried as a
 * whole by the next change, by Save or at destruction. Without an open database the store works in
 * memory only. Current opens one shared store on first use.
 */
#include "engine/prefs/PreferenceStore.hpp"

#include "engine/core/Debug.hpp"
#include "prefs/PrefsDatabase.hpp"
#include "prefs/PrefsRecovery.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

struct CurrentStore {
  std::optional<std::filesystem::path> directory;
  std::unique_ptr<PreferenceStore> store;
};

CurrentStore& CurrentState() {
  static CurrentStore state;
  return state;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& dataDirectory)
    : file_(dataDirectory / kFileName) {
  auto opened = OpenPrefsDatabase(dataDirectory, file_);
  lock_ = std::move(opened.lock);
  db_ = std::move(opened.db);
  for (auto& [key, value] : opened.contents.values) values_.insert_or_assign(std::move(key), std::move(value));
}

// The current store closes during static destruction, when the log may already be gone; the
// failure was reported when it happened, so this last try says nothing.
PreferenceStore::~PreferenceStore() {
  if (db_ && HasPending()) FlushPending(/*quiet=*/true);
}

// The stored type must match exactly, with no conversion: after SetInt("a", 3), GetFloat("a",
// 0.5f) gives 0.5, the same as for a missing key.
template <class T> T PreferenceStore::Get(std::string_view key, T defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Get<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

// The variant index (0 int, 1 float, 2 string) is what the database stores as the row's type, so
// reordering the alternatives would misread existing saves.
void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, Value(std::in_place_index<0>, value)); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, Value(std::in_place_index<1>, value)); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, Value(std::in_place_index<2>, value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  // Erased before Persist, which finds the key gone and so deletes its row instead of writing it.
  values_.erase(it);
  Persist(key);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  if (!db_) return;
  if (HasPending()) {
    // The wipe covers the older backlog, so those keys are dropped; the flag is set before the
    // flush so that a failed one still owes the wipe.
    pendingKeys_.clear();
    clearAllPending_ = true;
    FlushPending(/*quiet=*/false);
  } else if (db_->EraseAll() != SQLITE_OK) {
    clearAllPending_ = true;
    ReportWriteFailure();
  }
}

bool PreferenceStore::Save() {
  if (!db_) return false;
  if (HasPending() && !FlushPending(/*quiet=*/false)) return false;
  // Only committed changes are in the log, so the backlog has to go first.
  if (db_->Checkpoint() != SQLITE_OK) {
    // Nothing is lost: the changes are in the write-ahead log, which the next open replays.
    Debug::LogWarning("PreferenceStore: could not move the log of '{}' into the database ({})", file_.string(),
                      db_->LastError());
    return false;
  }
  return true;
}

bool PreferenceStore::IsPersistent() const { return db_ && !HasPending(); }

void PreferenceStore::Set(std::string_view key, Value value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  Persist(key);
}

// Once a write has failed the disk is behind memory; every later change retries the whole backlog
// in one transaction, so the file never holds a mix that memory never held.
void PreferenceStore::Persist(std::string_view key) {
  if (!db_) return;
  if (!HasPending()) {
    if (WriteKey(key)) return;
    pendingKeys_.emplace(key);
    ReportWriteFailure();
    return;
  }
  // The new key joins before the flush so that all commit together: if "a" failed earlier and "b"
  // changes now, one transaction writes both, or both stay pending.
  pendingKeys_.emplace(key);
  FlushPending(/*quiet=*/false);
}

// Writes the key's present state, not a recorded change: a key set to 1 and then 2 during a
// failure is written as 2, and a deleted one is erased.
bool PreferenceStore::WriteKey(std::string_view key) {
  const auto it = values_.find(key);
  return (it == values_.end() ? db_->Erase(key) : db_->Put(key, it->second)) == SQLITE_OK;
}

bool PreferenceStore::FlushPending(bool quiet) {
  bool ok = db_->Begin() == SQLITE_OK;
  // The wipe runs before the keys, or it would delete the values set after it.
  if (ok && clearAllPending_) ok = db_->EraseAll() == SQLITE_OK;
  for (auto it = pendingKeys_.begin(); ok && it != pendingKeys_.end(); ++it) ok = WriteKey(*it);
  if (ok) ok = db_->Commit() == SQLITE_OK;
  if (!ok) {
    // Reported before the rollback, whose own statement could replace the connection's error
    // message.
    if (!quiet) ReportWriteFailure();
    db_->Rollback();
    return false;
  }
  pendingKeys_.clear();
  clearAllPending_ = false;
  if (!quiet && writeFailureLogged_) Debug::Log("PreferenceStore: '{}' can be written again", file_.string());
  writeFailureLogged_ = false;
  return true;
}

// Logs once per run of failures; a successful flush clears the flag.
void PreferenceStore::ReportWriteFailure() {
  if (writeFailureLogged_) return;
  writeFailureLogged_ = true;
  Debug::LogError("PreferenceStore: cannot write '{}' ({}); changes are kept in memory and written once that "
                  "works again",
                  file_.string(), db_->LastError());
}

// The reference holds until CloseCurrent or SetDataDirectory destroys the store.
PreferenceStore& PreferenceStore::Current() {
  auto& state = CurrentState();
  if (!state.store) state.store = std::make_unique<PreferenceStore>(DataDirectory());
  return *state.store;
}

void PreferenceStore::SetDataDirectory(std::filesystem::path directory) {
  auto& state = CurrentState();
  // Destroying the old store retries its backlog in the old directory; the next Current opens the
  // new one.
  state.store.reset();
  if (directory.empty()) {
    state.directory.reset();
  } else {
    state.directory = std::move(directory);
  }
}

std::filesystem::path PreferenceStore::DataDirectory() {
  const auto& state = CurrentState();
  return state.directory ? *state.directory : DefaultDataDirectory();
}

void PreferenceStore::CloseCurrent() { CurrentState().store.reset(); }

std::filesystem::path PreferenceStore::DefaultDataDirectory() {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG base-directory rules ask.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "menagerie";
  }
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    // With HOME unset or empty, the account database gives the home folder.
    const passwd* account = getpwuid(getuid());
    home = account && account->pw_dir ? account->pw_dir : nullptr;
  }
  if (home && home[0]) return std::filesystem::path(home) / ".local/share/menagerie";
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "menagerie";
}

}  // namespace engine
