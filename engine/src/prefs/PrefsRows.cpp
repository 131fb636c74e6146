#include "prefs/PrefsRows.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Each stretch that cannot be read costs one search; a table this broken has nothing more to give.
constexpr std::size_t kMaxUnreadableParts = 1000;
constexpr std::size_t kMaxShownLength = 60;

constexpr const char* kSelectFrom = "SELECT key, type, value FROM prefs WHERE key >= ?1 ORDER BY key";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

std::string_view ColumnBytes(sqlite3_stmt* row, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
  return bytes ? std::string_view(bytes, sqlite3_column_bytes(row, column)) : std::string_view();
}

// A value as the log shows it: printable, one line, not too long.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, kMaxShownLength)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += fmt::format("\\x{:02x}", byte);
    } else {
      shown += c;
    }
  }
  if (text.size() > kMaxShownLength) shown += "...";
  return shown;
}

std::string ShownColumn(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: return fmt::format("INTEGER {}", sqlite3_column_int64(row, column));
    case SQLITE_FLOAT: return fmt::format("REAL {}", sqlite3_column_double(row, column));
    case SQLITE_TEXT: return fmt::format("TEXT '{}'", Shown(ColumnBytes(row, column)));
    case SQLITE_BLOB: return fmt::format("BLOB of {} bytes", sqlite3_column_bytes(row, column));
    default: return "NULL";
  }
}

std::string Describe(sqlite3_stmt* row) {
  const std::string key = sqlite3_column_type(row, 0) == SQLITE_TEXT ? fmt::format("'{}'", Shown(ColumnBytes(row, 0)))
                                                                     : "with key " + ShownColumn(row, 0);
  std::string recorded;
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    recorded = "of type " + ShownColumn(row, 1);
  } else {
    switch (sqlite3_column_int64(row, 1)) {
      case 0: recorded = "recorded as an int"; break;
      case 1: recorded = "recorded as a float"; break;
      case 2: recorded = "recorded as a string"; break;
      default: recorded = fmt::format("of unknown type {}", sqlite3_column_int64(row, 1));
    }
  }
  return fmt::format("entry {} {} holds {}", key, recorded, ShownColumn(row, 2));
}

// Gives false for a row whose type and value do not go together.
bool ReadValue(sqlite3_stmt* row, PreferenceStore::Value& out) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return false;
  const int valueType = sqlite3_column_type(row, 2);
  switch (sqlite3_column_int64(row, 1)) {
    case 0: {
      if (valueType != SQLITE_INTEGER) return false;
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v < INT_MIN || v > INT_MAX) return false;
      out.emplace<int>(static_cast<int>(v));
      return true;
    }
    case 1:
      // SQLite stores a NaN as NULL.
      if (valueType == SQLITE_NULL) {
        out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
      } else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
        out.emplace<float>(static_cast<float>(sqlite3_column_double(row, 2)));
      } else {
        return false;
      }
      return true;
    case 2: {
      if (valueType != SQLITE_TEXT) return false;
      out.emplace<std::string>(ColumnBytes(row, 2));
      return true;
    }
    default: return false;
  }
}

void TakeRow(sqlite3_stmt* row, PrefsContents& contents) {
  PreferenceStore::Value value;
  if (sqlite3_column_type(row, 0) == SQLITE_TEXT && ReadValue(row, value)) {
    contents.values.emplace_back(std::string(ColumnBytes(row, 0)), std::move(value));
    return;
  }
  contents.rejected.push_back({SqliteValue(sqlite3_value_dup(sqlite3_column_value(row, 0))),
                               SqliteValue(sqlite3_value_dup(sqlite3_column_value(row, 1))),
                               SqliteValue(sqlite3_value_dup(sqlite3_column_value(row, 2))), Describe(row)});
}

SqliteStatement PrepareStatement(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return SqliteStatement(raw);
}

// The half-way point between two keys read as base-256 fractions; for a < b it sorts between them
// (or equals a when they are next to each other), as SQLite's binary collation compares text.
std::string Midpoint(std::string_view a, std::string_view b) {
  const std::size_t length = std::max(a.size(), b.size()) + 1;
  auto digit = [](std::string_view s, std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  std::string sum(length, '\0');
  unsigned carry = 0;
  for (std::size_t i = length; i-- > 0;) {
    const unsigned d = digit(a, i) + digit(b, i) + carry;
    sum[i] = static_cast<char>(d & 0xffu);
    carry = d >> 8;
  }
  std::string half(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned d = carry << 8 | static_cast<unsigned char>(sum[i]);
    half[i] = static_cast<char>(d >> 1);
    carry = d & 1u;
  }
  return half;
}

// Walks a damaged table through its key index. A scan stops where SQLite hits a page it cannot
// read; a bisection over the key space then finds the first place past it where a seek succeeds,
// and the scan goes on from there.
class Salvage {
public:
  explicit Salvage(sqlite3* db)
      : scan_(PrepareStatement(db, kSelectFrom)),
        // The same columns as the scan, so that a seek reaching a value it cannot read fails too.
        seek_(PrepareStatement(db, "SELECT key, type, value FROM prefs WHERE key >= ?1 ORDER BY key LIMIT 1")) {}

  PrefsContents Run() {
    if (!scan_ || !seek_) {
      contents_.unreadable.push_back({});
      return std::move(contents_);
    }
    std::string from;
    while (!ScanFrom(from)) {
      std::string failed = lastKey_.value_or(from);
      auto next = contents_.unreadable.size() + 1 < kMaxUnreadableParts ? FirstReadablePointAfter(failed)
                                                                         : std::nullopt;
      contents_.unreadable.push_back({std::move(failed), next});
      if (!next) break;
      from = std::move(*next);
    }
    return std::move(contents_);
  }

private:
  // Reads rows from `from` on; true when it reached the end of the table.
  bool ScanFrom(const std::string& from) {
    sqlite3_stmt* s = scan_.get();
    lastKey_.reset();
    sqlite3_bind_text64(s, 1, from.data(), from.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      TakeRow(s, contents_);
      lastKey_ = std::string(ColumnBytes(s, 0));
    }
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
  }

  bool SeekSucceeds(const std::string& at) {
    sqlite3_stmt* s = seek_.get();
    sqlite3_bind_text64(s, 1, at.data(), at.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  }

  // Seeks fail from `failed` up to the end of the unreadable stretch; one bit of the key space per
  // try narrows the border down to beyond the next key that still reads.
  std::optional<std::string> FirstReadablePointAfter(const std::string& failed) {
    std::string below = failed;
    std::string above(failed.size() + 2, '\xff');
    if (!SeekSucceeds(above)) return std::nullopt;
    const std::size_t tries = std::min<std::size_t>(8 * (failed.size() + 4), 4096);
    for (std::size_t i = 0; i < tries; ++i) {
      std::string middle = Midpoint(below, above);
      if (middle <= below || middle >= above) break;
      (SeekSucceeds(middle) ? above : below) = std::move(middle);
    }
    return above;
  }

  SqliteStatement scan_, seek_;
  PrefsContents contents_;
  std::optional<std::string> lastKey_;
};

}  // namespace

int ReadPrefsRows(sqlite3* db, PrefsContents& contents) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) TakeRow(raw, contents);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PrefsContents SalvagePrefsRows(sqlite3* db) {
  // A schema naming a root page beyond the end of a cut-off file is refused as a whole; with this
  // pragma SQLite loads it anyway, and the tables whose pages are still there read. The connection
  // only reads from here on.
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  return Salvage(db).Run();
}

}  // namespace engine
