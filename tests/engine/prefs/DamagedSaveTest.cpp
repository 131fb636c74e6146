#include "engine/prefs/PreferenceStore.hpp"

#include "support/PrefsTestSupport.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace prefs_test;

// --- reaching into a save file -------------------------------------------------------------------

// Runs `sql` on `file` and gives the first column of every row, as text.
std::vector<std::string> Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    auto collect = [](void* out, int, char** values, char**) {
      static_cast<std::vector<std::string>*>(out)->emplace_back(values[0] ? values[0] : "NULL");
      return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  } else {
    ADD_FAILURE() << "cannot open " << file;
  }
  sqlite3_close(db);
  return rows;
}

void PatchBytes(const fs::path& file, std::size_t offset, const std::string& bytes) {
  std::string content = ReadFile(file);
  content.replace(offset, bytes.size(), bytes);
  WriteFile(file, content);
}

// The header keeps the page size at offset 16, big-endian.
std::size_t PageSize(const fs::path& file) {
  const std::string header = ReadFile(file).substr(0, 18);
  return header.size() < 18 ? 0 : static_cast<unsigned char>(header[16]) << 8 | static_cast<unsigned char>(header[17]);
}

std::size_t PageCount(const fs::path& file) { return fs::file_size(file) / PageSize(file); }

// The page numbers of the leaves of the table of values, in key order.
std::vector<std::size_t> TableLeaves(const fs::path& file) {
  std::vector<std::size_t> leaves;
  for (const auto& page :
       Sql(file, "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' ORDER BY path")) {
    leaves.push_back(std::stoul(page));
  }
  return leaves;
}

void OverwritePage(const fs::path& file, std::size_t page, char fill) {
  PatchBytes(file, (page - 1) * PageSize(file), std::string(PageSize(file), fill));
}

fs::path Backup(const fs::path& file) { return file.string() + ".bak"; }

// A write-ahead log full of another save's changes: that save's game was killed before closing.
void WriteForeignLog(const fs::path& beside) {
  TempDir other;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PreferenceStore store(other.Path());
    store.SetInt("coins", 999);
    store.SetString("zone", "Desert");
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
  fs::copy_file(other.File().string() + "-wal", beside.string() + "-wal", fs::copy_options::overwrite_existing);
}

// --- the good save every case starts from --------------------------------------------------------

using Entries = std::vector<std::pair<std::string, PreferenceStore::Value>>;

std::string NoteKey(int i) { return fmt::format("note{:02}", i); }

// Three types, enough notes to span many pages, free pages left by deleted entries, and one value
// ("lastRun") set in a later run than the one the backup was made at.
Entries GoodEntries() {
  Entries entries{{"coins", 5}, {"volume", 0.5f}, {"zone", std::string("Snow")}};
  for (int i = 0; i < 64; ++i) entries.emplace_back(NoteKey(i), std::string(200, static_cast<char>('a' + i % 26)));
  entries.emplace_back("lastRun", 1);
  return entries;
}

void MakeGoodSave(const fs::path& data) {
  {
    PreferenceStore store(data);
    for (const auto& [key, value] : GoodEntries()) {
      if (key == "lastRun") continue;
      std::visit([&store, &key](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
        if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
        if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
      }, value);
    }
    for (int i = 0; i < 16; ++i) store.SetString(fmt::format("scratch{:02}", i), std::string(200, 's'));
    for (int i = 0; i < 16; ++i) store.DeleteKey(fmt::format("scratch{:02}", i));
  }
  // This start is clean, so it backs the save up before "lastRun" is set.
  PreferenceStore(data).SetInt("lastRun", 1);
}

bool Holds(const PreferenceStore& store, const std::string& key, const PreferenceStore::Value& value) {
  return std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) return store.HasKey(key) && store.GetInt(key, v + 1) == v;
        if constexpr (std::is_same_v<T, float>) return store.HasKey(key) && store.GetFloat(key, v + 1) == v;
        if constexpr (std::is_same_v<T, std::string>) return store.HasKey(key) && store.GetString(key) == v;
      },
      value);
}

// --- the damage table ----------------------------------------------------------------------------

enum class Kept {
  Everything,        // every good entry
  AtLeastTheBackup,  // every entry of the backup; the last run's may be gone
  TheBackup,         // the backup's entries and not the last run's
  SomeOfIt,          // part of the entries, each with its own value
  Nothing,
};

enum class Disk {
  FreshFile,  // the damaged files are moved aside unchanged; a new file holds what was kept
  SameFile,   // the file stays in use
  Untouched,  // nothing is written: the file keeps its bytes and changes stay in memory
};

struct DamageCase {
  const char* name;
  // Damages the good save at `file`; may give a store that stays open while the game starts.
  std::function<std::unique_ptr<PreferenceStore>(const fs::path& file)> damage;
  Kept kept;
  Disk disk;
  std::vector<const char*> logSays;        // each is in the error lines
  std::vector<const char*> setAside = {};  // good keys that read as their default
  std::size_t errorLines = 1;
};

std::unique_ptr<PreferenceStore> Nobody() { return nullptr; }

const DamageCase kDamageCases[] = {
    {"TruncatedMidPage",
     [](const fs::path& f) {
       fs::resize_file(f, PageCount(f) / 2 * PageSize(f) + PageSize(f) / 2);
       return Nobody();
     },
     Kept::AtLeastTheBackup, Disk::FreshFile, {"unreadable stretches skipped", "of those stretches from the backup"}},
    {"TruncatedMidPageWithoutBackup",
     [](const fs::path& f) {
       fs::resize_file(f, PageCount(f) / 2 * PageSize(f) + PageSize(f) / 2);
       fs::remove(Backup(f));
       return Nobody();
     },
     Kept::SomeOfIt, Disk::FreshFile, {"values that still read", "unreadable stretches skipped"}},
    {"TruncatedOnAPageBoundary",
     [](const fs::path& f) {
       fs::resize_file(f, PageCount(f) / 2 * PageSize(f));
       return Nobody();
     },
     Kept::AtLeastTheBackup, Disk::FreshFile, {"unreadable stretches skipped", "of those stretches from the backup"}},
    {"TablePageZeroed",
     [](const fs::path& f) {
       const auto leaves = TableLeaves(f);
       OverwritePage(f, leaves.at(leaves.size() / 2), '\0');
       return Nobody();
     },
     Kept::AtLeastTheBackup, Disk::FreshFile, {"integrity check", "unreadable stretches skipped"}},
    {"TablePageZeroedWithoutBackup",
     [](const fs::path& f) {
       const auto leaves = TableLeaves(f);
       OverwritePage(f, leaves.at(leaves.size() / 2), '\0');
       fs::remove(Backup(f));
       return Nobody();
     },
     Kept::SomeOfIt, Disk::FreshFile, {"values that still read", "1 unreadable stretches skipped"}},
    // A start killed while it built the replacement left half of it, log included.
    {"TablePageZeroedAfterAStoppedSalvage",
     [](const fs::path& f) {
       const auto leaves = TableLeaves(f);
       OverwritePage(f, leaves.at(leaves.size() / 2), '\0');
       WriteFile(f.string() + ".new", NoiseBytes(4096));
       WriteFile(f.string() + ".new-wal", NoiseBytes(5000));
       return Nobody();
     },
     Kept::AtLeastTheBackup, Disk::FreshFile, {"integrity check", "unreadable stretches skipped"}},
    // Page 2 is the root of the table of values: without it no entry can be found.
    {"TableRootScribbled",
     [](const fs::path& f) {
       OverwritePage(f, 2, '\xA5');
       return Nobody();
     },
     Kept::TheBackup, Disk::FreshFile, {"nothing in it could be read", "restored 67 values from the backup"}},
    // The header's first free-list page (offset 32, big-endian) points past the end of the file.
    {"FreeListBroken",
     [](const fs::path& f) {
       PatchBytes(f, 32, std::string("\0\0\x10\0", 4));
       return Nobody();
     },
     Kept::Everything, Disk::FreshFile, {"integrity check", "freelist", "kept all 68 values"}},
    {"WrongTypes",
     [](const fs::path& f) {
       Sql(f,
           "UPDATE prefs SET value = 2.5 WHERE key = 'coins';"
           "INSERT INTO prefs VALUES('gems', 0, 'many'), ('stars', 0, 1099511627776), ('tint', 1, x'00ff');");
       return Nobody();
     },
     Kept::Everything, Disk::SameFile,
     {"entry 'coins' recorded as an int holds REAL 2.5", "entry 'gems' recorded as an int holds TEXT 'many'",
      "entry 'stars' recorded as an int holds INTEGER 1099511627776", "entry 'tint' recorded as a float holds BLOB",
      "moved it to the table 'quarantine' and the default is used"},
     {"coins"},
     4},
    // The header's user version (offset 60, big-endian) says which version of the game wrote it.
    {"WrittenByANewerVersion",
     [](const fs::path& f) {
       PatchBytes(f, 60, std::string("\0\0\0\x63", 4));
       return Nobody();
     },
     Kept::Everything, Disk::Untouched, {"written by a newer version of the game (schema 99", "memory only"}},
    {"ForeignLog",
     [](const fs::path& f) {
       WriteForeignLog(f);
       return Nobody();
     },
     Kept::Everything, Disk::FreshFile,
     {"holds another save than its backup", "kept the 68 values of the file without its write-ahead log"}},
    {"InUseByAnotherCopy",
     [](const fs::path& f) { return std::make_unique<PreferenceStore>(f.parent_path()); }, Kept::Everything,
     Disk::Untouched, {"in use by another copy of the game", "memory only"}},
    {"NoiseBytes",
     [](const fs::path& f) {
       WriteFile(f, NoiseBytes(8192));
       return Nobody();
     },
     Kept::TheBackup, Disk::FreshFile, {"nothing in it could be read", "restored 67 values from the backup"}},
    {"NoiseWithLogFiles",
     [](const fs::path& f) {
       WriteFile(f, NoiseBytes(4096));
       WriteFile(f.string() + "-wal", NoiseBytes(5000));
       WriteFile(f.string() + "-shm", NoiseBytes(32768));
       return Nobody();
     },
     Kept::TheBackup, Disk::FreshFile, {"restored 67 values from the backup"}},
    {"TruncatedInsideTheHeader",
     [](const fs::path& f) {
       fs::resize_file(f, 50);
       return Nobody();
     },
     Kept::TheBackup, Disk::FreshFile, {"restored 67 values from the backup"}},
    {"NoiseWithoutBackup",
     [](const fs::path& f) {
       WriteFile(f, "coins=12\n");
       fs::remove(Backup(f));
       return Nobody();
     },
     Kept::Nothing, Disk::FreshFile, {"there is no backup: started with empty preferences"}},
    // With every entry deleted the table fits in its root page and the other tables' pages are cut
    // off: the empty table still reads, so the backup must not bring the deleted entries back.
    {"TruncatedAfterEverythingWasDeleted",
     [](const fs::path& f) {
       PreferenceStore(f.parent_path()).DeleteAll();
       fs::resize_file(f, 2 * PageSize(f));
       return Nobody();
     },
     Kept::Nothing, Disk::FreshFile, {"kept all 0 values"}},
};

// prefs.sqlite.corrupt-YYYYMMDD-HHMMSS, with -N added when that name is taken.
bool IsAsideName(std::string_view name) {
  constexpr std::string_view kPrefix = "prefs.sqlite.corrupt-";
  constexpr std::string_view kStamp = "dddddddd-dddddd";
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  if (name.size() < kStamp.size()) return false;
  for (std::size_t i = 0; i < kStamp.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (kStamp[i] == 'd' ? !digit : name[i] != kStamp[i]) return false;
  }
  name.remove_prefix(kStamp.size());
  if (name.empty()) return true;
  return name.size() > 1 && name[0] == '-' &&
         std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<fs::path> AsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path());
  }
  return found;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// The number the log gives just before `words` ("kept the 12 values that still read"); -1 when
// the log has no such number.
int NumberBefore(const std::string& log, std::string_view words) {
  const auto at = log.find(words);
  if (at == std::string::npos) return -1;
  auto first = at;
  while (first > 0 && std::isdigit(static_cast<unsigned char>(log[first - 1]))) --first;
  return first == at ? -1 : std::stoi(log.substr(first, at - first));
}

class PrefsDamaged : public PrefsTest, public testing::WithParamInterface<DamageCase> {
protected:
  void ExpectKept(const PreferenceStore& store, const std::string& log) {
    const DamageCase& c = GetParam();
    std::size_t present = 0, missingFromBackup = 0;
    for (const auto& [key, value] : GoodEntries()) {
      if (std::find(c.setAside.begin(), c.setAside.end(), key) != c.setAside.end()) {
        EXPECT_EQ(store.GetInt(key, -7), -7) << key << " should read as its default";
        continue;
      }
      const bool inBackup = key != "lastRun";
      if (!store.HasKey(key)) {
        if (inBackup) ++missingFromBackup;
        continue;
      }
      ++present;
      EXPECT_TRUE(Holds(store, key, value)) << key << " holds another value";
    }
    const std::size_t good = GoodEntries().size() - c.setAside.size();
    switch (c.kept) {
      case Kept::Everything: EXPECT_EQ(present, good); break;
      case Kept::AtLeastTheBackup: EXPECT_EQ(missingFromBackup, 0u); break;
      case Kept::TheBackup:
        EXPECT_EQ(missingFromBackup, 0u);
        EXPECT_FALSE(store.HasKey("lastRun"));
        break;
      case Kept::SomeOfIt:
        EXPECT_GT(present, 0u);
        EXPECT_LT(present, good);
        EXPECT_EQ(static_cast<int>(present), NumberBefore(log, " values that still read"));
        break;
      case Kept::Nothing: EXPECT_EQ(present, 0u); break;
    }
  }
};

TEST_P(PrefsDamaged, KeepsWhatCanBeKeptAndSaysSo) {
  const DamageCase& c = GetParam();
  MakeGoodSave(dir_.Path());
  const fs::path file = dir_.File();
  auto otherCopy = c.damage(file);
  const std::string damaged = ReadFile(file);
  const std::string damagedLog = ReadFile(file.string() + "-wal");
  const std::string backup = ReadFile(Backup(file));

  {
    PreferenceStore store(dir_.Path());
    const std::string log = Joined(errors_.Lines());
    ExpectKept(store, log);
    EXPECT_EQ(store.IsPersistent(), c.disk != Disk::Untouched);
    store.SetInt("afterDamage", 7);
  }
  otherCopy.reset();

  const std::string log = Joined(errors_.Lines());
  EXPECT_EQ(errors_.Lines().size(), c.errorLines) << log;
  EXPECT_NE(log.find(file.string()), std::string::npos) << log;
  for (const char* words : c.logSays) EXPECT_NE(log.find(words), std::string::npos) << words << " not in\n" << log;

  const auto aside = AsideFiles(dir_.Path());
  if (c.disk == Disk::FreshFile) {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
    // Compared as booleans: the bytes are binary and large.
    EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the file moved aside differs from the damaged one";
    EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == damagedLog) << "the log moved aside differs";
  } else {
    EXPECT_TRUE(aside.empty());
  }
  if (c.disk == Disk::Untouched) {
    EXPECT_TRUE(ReadFile(file) == damaged) << "the file was changed";
    EXPECT_TRUE(ReadFile(file.string() + "-wal") == damagedLog) << "the log was changed";
  }
  // A start that found the save damaged leaves the backup of the last good one alone.
  if (c.disk != Disk::SameFile) {
    EXPECT_TRUE(ReadFile(Backup(file)) == backup) << "the backup was replaced";
  }
  if (c.disk == Disk::Untouched) return;

  // What was kept is in the file now, and opens without a word.
  const std::size_t linesBefore = errors_.Lines().size();
  PreferenceStore reopened(dir_.Path());
  ExpectKept(reopened, log);
  EXPECT_EQ(reopened.GetInt("afterDamage"), 7);
  EXPECT_EQ(errors_.Lines().size(), linesBefore) << Joined(errors_.Lines());
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamaged, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, EntriesThatDoNotFitAreKeptAsTheyWereStored) {
  MakeGoodSave(dir_.Path());
  Sql(dir_.File(), "INSERT INTO prefs VALUES('stars', 0, 1099511627776), ('gems', 0, 'many')");
  { PreferenceStore store(dir_.Path()); }
  EXPECT_EQ(Sql(dir_.File(), "SELECT key || ' ' || typeof(value) || ' ' || value FROM quarantine ORDER BY key"),
            (std::vector<std::string>{"gems text many", "stars integer 1099511627776"}));
  EXPECT_TRUE(Sql(dir_.File(), "SELECT key FROM prefs WHERE key IN ('stars', 'gems')").empty());
}

// The fresh save is built beside the damaged one first; until it is complete nothing is moved, so
// a start that cannot finish (stopped, or a disk that refuses the new file) leaves the damage to
// salvage again.
TEST_F(PrefsTest, ADamagedSaveStaysInPlaceUntilItsReplacementIsWhole) {
  MakeGoodSave(dir_.Path());
  const auto leaves = TableLeaves(dir_.File());
  OverwritePage(dir_.File(), leaves.at(leaves.size() / 2), '\0');
  const std::string damaged = ReadFile(dir_.File());
  const fs::path replacement = dir_.File().string() + ".new";
  fs::create_directories(replacement / "in the way");
  {
    PreferenceStore store(dir_.Path());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("coins"), 5);
  }
  EXPECT_TRUE(ReadFile(dir_.File()) == damaged) << "the damaged save was changed";
  EXPECT_TRUE(AsideFiles(dir_.Path()).empty());
  ASSERT_EQ(errors_.Lines().size(), 1u);
  EXPECT_NE(errors_.Lines()[0].find("the file is left as it is"), std::string::npos) << errors_.Lines()[0];

  fs::remove_all(replacement);
  PreferenceStore salvaged(dir_.Path());
  EXPECT_TRUE(salvaged.IsPersistent());
  EXPECT_EQ(salvaged.GetInt("coins"), 5);
  EXPECT_EQ(AsideFiles(dir_.Path()).size(), 1u);
}

TEST_F(PrefsTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
  WriteFile(dir_.File(), "first");
  { PreferenceStore store(dir_.Path()); }
  WriteFile(dir_.File(), "second");
  { PreferenceStore store(dir_.Path()); }

  std::vector<std::string> contents;
  for (const auto& file : AsideFiles(dir_.Path())) contents.push_back(ReadFile(file));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(errors_.Lines().size(), 2u);
}

// --- the rolling backup --------------------------------------------------------------------------

TEST_F(PrefsTest, EachCleanStartBacksTheSaveUpAsItWasFound) {
  const fs::path backup = Backup(dir_.File());
  // A copy left half-written by a start that was stopped.
  WriteFile(backup.string() + ".tmp", "half a copy");
  {
    PreferenceStore store(dir_.Path());
    EXPECT_EQ(Sql(backup, "SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
    store.SetInt("coins", 5);
  }
  { PreferenceStore(dir_.Path()).SetInt("coins", 6); }
  EXPECT_FALSE(fs::exists(backup.string() + ".tmp"));

  TempDir restored;
  fs::copy_file(backup, restored.File());
  EXPECT_EQ(PreferenceStore(restored.Path()).GetInt("coins"), 5);
  EXPECT_TRUE(errors_.Lines().empty()) << Joined(errors_.Lines());
}

// Saves written before entries were set aside and saves told apart have only the table of values.
TEST_F(PrefsTest, AnOlderSaveGainsWhatTheBackupAndTheQuarantineNeed) {
  MakeGoodSave(dir_.Path());
  fs::remove(Backup(dir_.File()));
  Sql(dir_.File(), "DROP TABLE quarantine; DROP TABLE identity; INSERT INTO prefs VALUES('gems', 0, 'many')");
  {
    PreferenceStore store(dir_.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("coins"), 5);
  }
  EXPECT_EQ(Sql(dir_.File(), "SELECT key FROM quarantine"), std::vector<std::string>{"gems"});
  EXPECT_EQ(Sql(Backup(dir_.File()), "SELECT count(*) FROM identity"), std::vector<std::string>{"1"});
  EXPECT_EQ(errors_.Lines().size(), 1u) << Joined(errors_.Lines());
}

// --- two copies of the game ----------------------------------------------------------------------

TEST_F(PrefsTest, TheSecondCopyOfTheGameNeverWritesTheSave) {
  auto first = std::make_unique<PreferenceStore>(dir_.Path());
  first->SetInt("coins", 5);
  {
    PreferenceStore second(dir_.Path());
    EXPECT_EQ(second.GetInt("coins"), 5);
    second.SetInt("coins", 100);
    second.DeleteAll();
    EXPECT_FALSE(second.Save());
    first->SetInt("gems", 1);
  }
  first.reset();
  PreferenceStore after(dir_.Path());
  EXPECT_TRUE(after.IsPersistent());
  EXPECT_EQ(after.GetInt("coins"), 5);
  EXPECT_EQ(after.GetInt("gems"), 1);
  EXPECT_EQ(errors_.Lines().size(), 1u) << Joined(errors_.Lines());
}

}  // namespace
}  // namespace engine
