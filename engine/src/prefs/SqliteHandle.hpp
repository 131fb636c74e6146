#pragma once
#include <sqlite3.h>

#include <memory>

namespace engine {

struct SqliteCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
struct SqliteValueFree {
  void operator()(sqlite3_value* value) const noexcept { sqlite3_value_free(value); }
};

using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;
// A copy of a column's value that outlives its statement (from sqlite3_value_dup).
using SqliteValue = std::unique_ptr<sqlite3_value, SqliteValueFree>;

}  // namespace engine
