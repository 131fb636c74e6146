#pragma once
#include "engine/prefs/PreferenceStore.hpp"
#include "prefs/SqliteHandle.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A stored entry whose value does not fit its recorded type (a REAL or TEXT where an int is
/// recorded, an int beyond 32 bits, a key that is not text): kept exactly as stored, to be set
/// aside rather than overwritten.
struct PrefsRejectedRow {
  SqliteValue key, type, value;
  std::string description;  // names the key and the value, for the log
};

/// The keys from `first` up to, not including, `end` (without `end`: every key from `first` on),
/// in SQLite's binary order.
struct PrefsKeyRange {
  std::string first;
  std::optional<std::string> end;

  bool Holds(std::string_view key) const { return key >= first && (!end || key < *end); }
};

/// What a database held when it was read.
struct PrefsContents {
  std::vector<std::pair<std::string, PreferenceStore::Value>> values;
  std::vector<PrefsRejectedRow> rejected;
  // Stretches of the table that could not be read (a salvage skips them and reads on); whatever
  // entries they held are lost from this file.
  std::vector<PrefsKeyRange> unreadable;

  /// True when something could not be read and nothing else was: there is nothing to keep.
  bool NothingRead() const { return !unreadable.empty() && values.empty() && rejected.empty(); }
};

/// Reads every entry of the `prefs` table of `db`; stops at the first error and returns its code.
int ReadPrefsRows(sqlite3* db, PrefsContents& contents);

/// Reads every entry of a damaged `prefs` table that still reads, in key order, stepping over the
/// stretches where SQLite reports an error (a page cut off, zeroed or scribbled over).
PrefsContents SalvagePrefsRows(sqlite3* db);

}  // namespace engine
