#include "engine/prefs/PreferenceStore.hpp"

#include "engine/core/Debug.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class TempDir : public testing_support::TempDir {
public:
  TempDir() : testing_support::TempDir("menagerie-prefs") {}
  fs::path File() const { return Path() / PreferenceStore::kFileName; }
};

class ErrorCapture {
public:
  ErrorCapture()
      : token_(Debug::AddListener([this](LogLevel level, std::string_view line) {
          if (level == LogLevel::Error) lines_.emplace_back(line);
        })) {}
  ~ErrorCapture() { Debug::RemoveListener(token_); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }

private:
  std::vector<std::string> lines_;
  int token_;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string NoiseBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}

class PrefsTest : public testing::Test {
protected:
  TempDir dir_;
  ErrorCapture errors_;
};

// --- values survive closing and reopening ------------------------------------------------------

struct RoundTripCase {
  const char* name;
  std::function<void(PreferenceStore&)> change;
  std::function<void(const PreferenceStore&)> expect;
};

void ExpectSameBits(float expected, float actual) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(expected), std::bit_cast<std::uint32_t>(actual))
      << "expected " << expected << ", got " << actual;
}

const std::string kLongText(200 * 1024, 'z');
const std::string kTextWithNul("before\0after", 12);

const RoundTripCase kRoundTripCases[] = {
    {"Ints",
     [](PreferenceStore& s) {
       s.SetInt("coins", 1234);
       s.SetInt("zero", 0);
       s.SetInt("lowest", INT_MIN);
       s.SetInt("highest", INT_MAX);
     },
     [](const PreferenceStore& s) {
       EXPECT_EQ(s.GetInt("coins", -1), 1234);
       EXPECT_EQ(s.GetInt("zero", -1), 0);
       EXPECT_EQ(s.GetInt("lowest"), INT_MIN);
       EXPECT_EQ(s.GetInt("highest"), INT_MAX);
     }},
    {"Floats",
     [](PreferenceStore& s) {
       s.SetFloat("tenth", 0.1f);
       s.SetFloat("negativeZero", -0.0f);
       s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
       s.SetFloat("huge", std::numeric_limits<float>::max());
       s.SetFloat("infinite", -std::numeric_limits<float>::infinity());
       s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     [](const PreferenceStore& s) {
       ExpectSameBits(0.1f, s.GetFloat("tenth"));
       ExpectSameBits(-0.0f, s.GetFloat("negativeZero", 1.f));
       ExpectSameBits(std::numeric_limits<float>::denorm_min(), s.GetFloat("tiny"));
       ExpectSameBits(std::numeric_limits<float>::max(), s.GetFloat("huge"));
       ExpectSameBits(-std::numeric_limits<float>::infinity(), s.GetFloat("infinite"));
       EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
     }},
    {"Strings",
     [](PreferenceStore& s) {
       s.SetString("empty", std::string_view{});
       s.SetString("zone", "Snow Zone");
       s.SetString("utf8", "Zoo \xF0\x9F\xA6\x81 caf\xC3\xA9");
       s.SetString("nul", kTextWithNul);
       s.SetString("long", kLongText);
       s.SetString("looksNumeric", "0042");
     },
     [](const PreferenceStore& s) {
       EXPECT_TRUE(s.HasKey("empty"));
       EXPECT_EQ(s.GetString("empty", "default"), "");
       EXPECT_EQ(s.GetString("zone"), "Snow Zone");
       EXPECT_EQ(s.GetString("utf8"), "Zoo \xF0\x9F\xA6\x81 caf\xC3\xA9");
       EXPECT_EQ(s.GetString("nul"), kTextWithNul);
       EXPECT_EQ(s.GetString("long"), kLongText);
       EXPECT_EQ(s.GetString("looksNumeric"), "0042");
       EXPECT_EQ(s.GetInt("looksNumeric", -1), -1);
     }},
    {"KeysThatDifferOnlyAfterANul",
     [](PreferenceStore& s) {
       s.SetInt(std::string_view("k\0a", 3), 1);
       s.SetInt(std::string_view("k\0b", 3), 2);
       s.SetInt(std::string_view{}, 3);
     },
     [](const PreferenceStore& s) {
       EXPECT_EQ(s.GetInt(std::string_view("k\0a", 3)), 1);
       EXPECT_EQ(s.GetInt(std::string_view("k\0b", 3)), 2);
       EXPECT_FALSE(s.HasKey("k"));
       EXPECT_EQ(s.GetInt(""), 3);
     }},
    {"OverwriteKeepsTheLastValue",
     [](PreferenceStore& s) {
       s.SetInt("level", 1);
       s.SetInt("level", 2);
       s.SetString("name", "first");
       s.SetString("name", "second");
     },
     [](const PreferenceStore& s) {
       EXPECT_EQ(s.GetInt("level"), 2);
       EXPECT_EQ(s.GetString("name"), "second");
     }},
    {"OverwriteWithAnotherTypeReplacesTheType",
     [](PreferenceStore& s) {
       s.SetInt("level", 3);
       s.SetString("level", "three");
     },
     [](const PreferenceStore& s) {
       EXPECT_EQ(s.GetString("level"), "three");
       EXPECT_EQ(s.GetInt("level", -1), -1);
     }},
    {"ReadingAnotherTypeGivesTheDefault",
     [](PreferenceStore& s) {
       s.SetFloat("speed", 2.5f);
       s.SetInt("count", 7);
       s.SetString("label", "7");
     },
     [](const PreferenceStore& s) {
       EXPECT_EQ(s.GetInt("speed", -1), -1);
       EXPECT_EQ(s.GetString("speed", "none"), "none");
       EXPECT_EQ(s.GetFloat("count", -1.f), -1.f);
       EXPECT_EQ(s.GetString("count", "none"), "none");
       EXPECT_EQ(s.GetInt("label", -1), -1);
       EXPECT_EQ(s.GetFloat("label", -1.f), -1.f);
       EXPECT_TRUE(s.HasKey("speed") && s.HasKey("count") && s.HasKey("label"));
     }},
    {"DeleteKeyRemovesOnlyThatKey",
     [](PreferenceStore& s) {
       s.SetInt("gone", 1);
       s.SetInt("kept", 2);
       s.DeleteKey("gone");
       s.DeleteKey("neverSet");
     },
     [](const PreferenceStore& s) {
       EXPECT_FALSE(s.HasKey("gone"));
       EXPECT_EQ(s.GetInt("gone", -1), -1);
       EXPECT_EQ(s.GetInt("kept"), 2);
     }},
    {"SetAfterDeleteComesBack",
     [](PreferenceStore& s) {
       s.SetInt("pet", 1);
       s.DeleteKey("pet");
       s.SetString("pet", "back");
     },
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetString("pet"), "back"); }},
    {"DeleteAllThenSet",
     [](PreferenceStore& s) {
       s.SetInt("a", 1);
       s.SetString("b", "x");
       s.DeleteAll();
       s.SetFloat("c", 1.5f);
     },
     [](const PreferenceStore& s) {
       EXPECT_FALSE(s.HasKey("a"));
       EXPECT_FALSE(s.HasKey("b"));
       EXPECT_EQ(s.GetFloat("c"), 1.5f);
     }},
};

class PrefsRoundTrip : public PrefsTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(PrefsRoundTrip, HoldsBeforeAndAfterReopening) {
  {
    PreferenceStore store(dir_.Path());
    GetParam().change(store);
    SCOPED_TRACE("before closing");
    GetParam().expect(store);
    EXPECT_TRUE(store.IsPersistent());
  }
  PreferenceStore reopened(dir_.Path());
  SCOPED_TRACE("after reopening");
  GetParam().expect(reopened);
  EXPECT_TRUE(errors_.Lines().empty()) << errors_.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Values, PrefsRoundTrip, testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
  const std::string texts[] = {
      "it's",        "say \"hi\"",   "a;b",         "'; DROP TABLE prefs; --", "x' OR '1'='1",
      "?1",          ":key @v $v",   "%",           "50%_off",                 "back\\slash",
      "line\nbreak", "/* comment",   "NULL",        "'); DELETE FROM prefs; --",
  };
  {
    PreferenceStore store(dir_.Path());
    store.SetInt("sentinel", 1);
    for (const auto& text : texts) store.SetString(text, text);
    store.SetString("doomed", "x");
    store.DeleteKey("doomed");
  }
  PreferenceStore reopened(dir_.Path());
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(reopened.GetString(text, "<missing>"), text);
  }
  EXPECT_EQ(reopened.GetInt("sentinel"), 1);
  EXPECT_FALSE(reopened.HasKey("doomed"));
}

TEST_F(PrefsTest, SaveLeavesEverythingInTheDatabaseFileItself) {
  PreferenceStore store(dir_.Path());
  store.SetInt("coins", 9);
  store.SetString("zone", "Ice");
  ASSERT_TRUE(store.Save());

  // Only the main file is copied: whatever is still in the write-ahead log stays behind.
  TempDir copy;
  fs::copy_file(dir_.File(), copy.File());
  PreferenceStore fromCopy(copy.Path());
  EXPECT_EQ(fromCopy.GetInt("coins"), 9);
  EXPECT_EQ(fromCopy.GetString("zone"), "Ice");
}

TEST_F(PrefsTest, CreatesAMissingDataFolder) {
  const fs::path nested = dir_.Path() / "a" / "b";
  { PreferenceStore(nested).SetInt("coins", 3); }
  EXPECT_TRUE(fs::is_regular_file(nested / PreferenceStore::kFileName));
  EXPECT_EQ(PreferenceStore(nested).GetInt("coins"), 3);
}

// --- durability ----------------------------------------------------------------------------------

TEST_F(PrefsTest, EveryChangeSurvivesAKillRightAfterIt) {
  {
    PreferenceStore store(dir_.Path());
    store.SetInt("level", 1);
    store.SetString("doomed", "x");
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    PreferenceStore store(dir_.Path());
    store.SetInt("coins", 500);
    store.SetFloat("volume", 0.25f);
    store.SetString("zone", "Snow");
    store.DeleteKey("doomed");
    store.SetInt("level", 2);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  PreferenceStore reopened(dir_.Path());
  EXPECT_EQ(reopened.GetInt("coins"), 500);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.25f);
  EXPECT_EQ(reopened.GetString("zone"), "Snow");
  EXPECT_FALSE(reopened.HasKey("doomed"));
  EXPECT_EQ(reopened.GetInt("level"), 2);
  EXPECT_TRUE(errors_.Lines().empty());
}

// --- damaged databases ---------------------------------------------------------------------------

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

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

const DamageCase kDamageCases[] = {
    {"NoiseBytes", [](const fs::path& f) { WriteFile(f, NoiseBytes(8192)); }},
    {"TextFile", [](const fs::path& f) { WriteFile(f, "coins=12\n"); }},
    {"TruncatedInsideTheHeader", [](const fs::path& f) { fs::resize_file(f, 50); }},
    {"TruncatedAfterTwoPages", [](const fs::path& f) { fs::resize_file(f, 2 * PageSize(f)); }},
    // With every entry deleted the table fits in its root page and the rest of the file is free
    // pages, so reading the entries alone would not notice that they were cut off.
    {"TruncatedFreePages",
     [](const fs::path& f) {
       PreferenceStore(f.parent_path()).DeleteAll();
       fs::resize_file(f, 2 * PageSize(f));
     }},
    // Page 2 is the root of the preference table.
    {"ScribbledTablePage", [](const fs::path& f) { PatchBytes(f, PageSize(f), std::string(PageSize(f), '\xA5')); }},
    // A few entries in the table's root page, every cell pointer zeroed: the entries read back
    // empty, and writes went into a tree that the next opening could not find them in.
    {"CellPointersZeroed",
     [](const fs::path& f) {
       {
         PreferenceStore store(f.parent_path());
         store.DeleteAll();
         store.SetInt("level", 3);
         store.SetString("zone", "Snow");
       }
       // The root page is a leaf: an 8-byte header with the cell count at offset 3, then one
       // 2-byte pointer per cell.
       const std::size_t page = PageSize(f);
       const std::string root = ReadFile(f).substr(page, 8);
       const std::size_t cells = static_cast<unsigned char>(root[3]) << 8 | static_cast<unsigned char>(root[4]);
       PatchBytes(f, page + 8, std::string(2 * cells, '\0'));
     }},
    // The header's user version (offset 60, big-endian) says which schema wrote the file.
    {"WrittenByANewerVersion", [](const fs::path& f) { PatchBytes(f, 60, std::string("\0\0\0\x63", 4)); }},
    {"NoiseWithLogFiles",
     [](const fs::path& f) {
       WriteFile(f, NoiseBytes(4096));
       WriteFile(f.string() + "-wal", NoiseBytes(5000));
       WriteFile(f.string() + "-shm", NoiseBytes(32768));
     }},
};

class PrefsDamaged : public PrefsTest, public testing::WithParamInterface<DamageCase> {
protected:
  // Enough values to span several pages, so that a cut or a scribble hits live data.
  void FillStore() {
    PreferenceStore store(dir_.Path());
    store.SetInt("coins", 5);
    for (int i = 0; i < 64; ++i) store.SetString("note" + std::to_string(i), std::string(200, 'a' + i % 26));
  }

  // prefs.sqlite.corrupt-YYYYMMDD-HHMMSS, with -N added when that name is taken.
  static bool IsAsideName(std::string_view name) {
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

  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path());
    }
    return found;
  }
};

TEST_P(PrefsDamaged, IsMovedAsideWithOneErrorAndAFreshStoreStarts) {
  FillStore();
  GetParam().damage(dir_.File());
  const std::string damaged = ReadFile(dir_.File());
  const std::string damagedLog = ReadFile(dir_.File().string() + "-wal");

  {
    PreferenceStore store(dir_.Path());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("fresh", 1);
  }

  ASSERT_EQ(errors_.Lines().size(), 1u);
  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(errors_.Lines()[0].find(dir_.File().string()), std::string::npos) << errors_.Lines()[0];
  EXPECT_NE(errors_.Lines()[0].find(aside[0].string()), std::string::npos) << errors_.Lines()[0];
  // Compared as booleans: the bytes are binary and large.
  EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the file moved aside differs from the damaged one";
  EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == damagedLog) << "the log moved aside differs";

  PreferenceStore reopened(dir_.Path());
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
  EXPECT_EQ(errors_.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamaged, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsDamaged, ASecondDamagedFileDoesNotReplaceTheFirst) {
  WriteFile(dir_.File(), "first");
  { PreferenceStore store(dir_.Path()); }
  WriteFile(dir_.File(), "second");
  { PreferenceStore store(dir_.Path()); }

  std::vector<std::string> contents;
  for (const auto& file : AsideFiles()) contents.push_back(ReadFile(file));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(errors_.Lines().size(), 2u);
}

// --- folders and disks that cannot be written ----------------------------------------------------

struct UnwritableCase {
  const char* name;
  // Makes `data` unusable for writing; returns false when this process can write it anyway.
  std::function<bool(const fs::path& data)> prepare;
};

bool CanCreateFileIn(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  const bool created = std::ofstream(probe).is_open();
  std::error_code ec;
  fs::remove(probe, ec);
  return created;
}

const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFolder",
     [](const fs::path& data) {
       fs::create_directory(data);
       fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
       return !CanCreateFileIn(data);
     }},
    {"FolderPathIsAFile",
     [](const fs::path& data) {
       WriteFile(data, "x");
       return true;
     }},
    {"DatabasePathIsAFolder",
     [](const fs::path& data) {
       fs::create_directories(data / PreferenceStore::kFileName);
       return true;
     }},
};

class PrefsUnwritable : public PrefsTest, public testing::WithParamInterface<UnwritableCase> {};

TEST_P(PrefsUnwritable, KeepsValuesInMemoryAndLogsOnce) {
  const fs::path data = dir_.Path() / "data";
  if (!GetParam().prepare(data)) GTEST_SKIP() << "permissions do not stop this user (root?)";

  PreferenceStore store(data);
  for (int i = 0; i < 20; ++i) store.SetInt("taps", i);
  store.SetString("zone", "Desert");
  store.SetFloat("volume", 0.5f);
  store.SetInt("doomed", 1);
  store.DeleteKey("doomed");
  EXPECT_FALSE(store.Save());

  EXPECT_EQ(store.GetInt("taps"), 19);
  EXPECT_EQ(store.GetString("zone"), "Desert");
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(store.HasKey("doomed"));
  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(errors_.Lines().size(), 1u);
  EXPECT_NE(errors_.Lines()[0].find(data.string()), std::string::npos) << errors_.Lines()[0];

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("taps"));
  EXPECT_EQ(errors_.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Folders, PrefsUnwritable, testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, SavedValuesStayReadableInAFolderThatTurnedReadOnly) {
  {
    PreferenceStore store(dir_.Path());
    store.SetInt("coins", 42);
    store.SetString("zone", "Ice");
  }
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (CanCreateFileIn(dir_.Path())) GTEST_SKIP() << "permissions do not stop this user (root?)";

  PreferenceStore store(dir_.Path());
  EXPECT_EQ(store.GetInt("coins"), 42);
  EXPECT_EQ(store.GetString("zone"), "Ice");
  store.SetInt("coins", 43);
  EXPECT_EQ(store.GetInt("coins"), 43);
  EXPECT_EQ(errors_.Lines().size(), 1u);
}

// A lowered RLIMIT_FSIZE makes the write-ahead log's writes fail the way a full disk does, and
// unlike permissions it also stops root.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
};

TEST_F(PrefsTest, FullDiskKeepsValuesInMemoryLogsOnceAndCatchesUpLater) {
  const std::string album(64 * 1024, 'x');
  {
    PreferenceStore store(dir_.Path());
    store.SetInt("stale", 1);
    {
      // Not one more byte fits in the write-ahead log.
      FileSizeLimit full(fs::file_size(dir_.File().string() + "-wal"));
      store.DeleteAll();
      store.SetString("album", album);
      store.SetInt("coins", 2);
      store.SetInt("temporary", 1);
      store.DeleteKey("temporary");
      for (int i = 0; i < 10; ++i) store.SetInt("taps", i);
      EXPECT_FALSE(store.Save());

      EXPECT_FALSE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("stale"));
      EXPECT_EQ(store.GetString("album"), album);
      EXPECT_EQ(store.GetInt("coins"), 2);
      EXPECT_FALSE(store.HasKey("temporary"));
      ASSERT_EQ(errors_.Lines().size(), 1u);
      EXPECT_NE(errors_.Lines()[0].find(dir_.File().string()), std::string::npos) << errors_.Lines()[0];
    }
    store.SetInt("taps", 10);
    EXPECT_TRUE(store.IsPersistent());
  }
  PreferenceStore reopened(dir_.Path());
  EXPECT_FALSE(reopened.HasKey("stale"));
  EXPECT_EQ(reopened.GetString("album"), album);
  EXPECT_EQ(reopened.GetInt("coins"), 2);
  EXPECT_FALSE(reopened.HasKey("temporary"));
  EXPECT_EQ(reopened.GetInt("taps"), 10);
  EXPECT_EQ(errors_.Lines().size(), 1u);
}

// --- the game's current store --------------------------------------------------------------------

class PrefsCurrent : public PrefsTest {
protected:
  void TearDown() override { PreferenceStore::SetDataDirectory({}); }
};

TEST_F(PrefsCurrent, OpensInTheChosenFolderAndReopensAfterClosing) {
  PreferenceStore::SetDataDirectory(dir_.Path());
  EXPECT_EQ(PreferenceStore::DataDirectory(), dir_.Path());
  PreferenceStore::Current().SetInt("coins", 7);
  EXPECT_EQ(PreferenceStore::Current().DatabasePath(), dir_.File());

  PreferenceStore::CloseCurrent();
  EXPECT_EQ(PreferenceStore(dir_.Path()).GetInt("coins"), 7);
  EXPECT_EQ(PreferenceStore::Current().GetInt("coins"), 7);
}

TEST_F(PrefsCurrent, ChoosingAnotherFolderSwitchesStores) {
  TempDir other;
  PreferenceStore::SetDataDirectory(dir_.Path());
  PreferenceStore::Current().SetInt("coins", 1);
  PreferenceStore::SetDataDirectory(other.Path());
  EXPECT_FALSE(PreferenceStore::Current().HasKey("coins"));
  PreferenceStore::Current().SetInt("coins", 2);
  PreferenceStore::SetDataDirectory(dir_.Path());
  EXPECT_EQ(PreferenceStore::Current().GetInt("coins"), 1);

  PreferenceStore::SetDataDirectory({});
  EXPECT_EQ(PreferenceStore::DataDirectory(), PreferenceStore::DefaultDataDirectory());
}

class EnvironmentVariable {
public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
  const char* name_;
  std::optional<std::string> saved_;
};

struct DataDirectoryCase {
  const char* name;
  const char* xdgDataHome;
  const char* expected;
};

const DataDirectoryCase kDataDirectoryCases[] = {
    {"XdgDataHomeWins", "/xdg/data", "/xdg/data/menagerie"},
    {"UnsetXdgUsesHome", nullptr, "/home/keeper/.local/share/menagerie"},
    {"EmptyXdgUsesHome", "", "/home/keeper/.local/share/menagerie"},
    {"RelativeXdgIsIgnored", "relative/data", "/home/keeper/.local/share/menagerie"},
};

class PrefsDefaultDirectory : public testing::TestWithParam<DataDirectoryCase> {};

TEST_P(PrefsDefaultDirectory, FollowsTheEnvironment) {
  EnvironmentVariable home("HOME", "/home/keeper");
  EnvironmentVariable xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  EXPECT_EQ(PreferenceStore::DefaultDataDirectory(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Environments, PrefsDefaultDirectory, testing::ValuesIn(kDataDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
