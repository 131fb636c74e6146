/*
 * Writes values through one PreferenceStore, destroys it and reads the same folder with a second,
 * so a value that lived only in memory is caught. The fixture supplies a temporary folder in dir_
 * and the logged error lines in errors_. Further tests kill the writing process, make the folder
 * unusable or cap the file size, and check that values stay readable and that a lasting failure is
 * logged once. The last tests cover the static current store and the default folder, which depend
 * on process-wide state that has to be put back afterwards.
 */
#include "engine/prefs/PreferenceStore.hpp"

#include "support/PrefsTestSupport.hpp"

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
using namespace prefs_test;

// --- values survive closing and reopening ------------------------------------------------------

struct RoundTripCase {
  const char* name;
  std::function<void(PreferenceStore&)> change;
  std::function<void(const PreferenceStore&)> expect;
};

// Compares bit patterns because == treats -0.0f and 0.0f as equal. Their bits are 0x80000000 and
// 0x00000000, so a store that dropped the sign would fail here.
void ExpectSameBits(float expected, float actual) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(expected), std::bit_cast<std::uint32_t>(actual))
      << "expected " << expected << ", got " << actual;
}

// 204,800 characters, to show that long text comes back whole.
const std::string kLongText(200 * 1024, 'z');
// The length is 6 + 1 + 5 = 12 bytes. Without it the constructor would stop at the NUL and the
// constant would hold just "before".
const std::string kTextWithNul("before\0after", 12);

// The expect half of a row runs twice, on the store that was just changed and on a reopened one,
// so it may only read and must hold for both. The name becomes part of the test name, so it has to
// be unique and made of letters, digits or underscores.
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
       // The fallback differs from the stored value, so a lost key would read as -1 and could not
       // pass for a stored 0.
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
       // The fallback of 1 keeps a missing key from being mistaken for a stored zero.
       ExpectSameBits(-0.0f, s.GetFloat("negativeZero", 1.f));
       ExpectSameBits(std::numeric_limits<float>::denorm_min(), s.GetFloat("tiny"));
       ExpectSameBits(std::numeric_limits<float>::max(), s.GetFloat("huge"));
       ExpectSameBits(-std::numeric_limits<float>::infinity(), s.GetFloat("infinite"));
       // NaN compares unequal even to itself, and its exact bits are not part of what is promised
       // here, so only its being a NaN is checked.
       EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
     }},
    {"Strings",
     [](PreferenceStore& s) {
       // A default string_view has a null data pointer and length 0. It must be stored as an empty
       // string under an existing key, which the HasKey check tells apart from no value.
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
       // Text made of digits stays text: it keeps its leading zeros, and reading it as an int
       // gives the fallback instead of 42.
       EXPECT_EQ(s.GetInt("looksNumeric", -1), -1);
     }},
    {"KeysThatDifferOnlyAfterANul",
     [](PreferenceStore& s) {
       // The explicit length 3 takes in the NUL and the letter after it. If keys were cut at the
       // NUL, both would become "k", the second call would overwrite the first, and HasKey("k")
       // would be true.
       s.SetInt(std::string_view("k\0a", 3), 1);
       s.SetInt(std::string_view("k\0b", 3), 2);
       // The empty key is a valid key of its own and is read back through "".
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
       // A key holds one value of one type, so the string has to displace the int. If the two were
       // kept side by side, GetInt would still find 3.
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
       // A read with the wrong type must not remove or convert the entry, and HasKey answers
       // regardless of type.
       EXPECT_TRUE(s.HasKey("speed") && s.HasKey("count") && s.HasKey("label"));
     }},
    {"DeleteKeyRemovesOnlyThatKey",
     [](PreferenceStore& s) {
       s.SetInt("gone", 1);
       s.SetInt("kept", 2);
       s.DeleteKey("gone");
       // Deleting a key that was not set has to be a quiet no-op: the test body fails on any
       // logged error.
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
       // Set after DeleteAll to show that the order of operations is kept on disk: the wipe must
       // take a and b but not c.
       s.SetFloat("c", 1.5f);
     },
     [](const PreferenceStore& s) {
       EXPECT_FALSE(s.HasKey("a"));
       EXPECT_FALSE(s.HasKey("b"));
       EXPECT_EQ(s.GetFloat("c"), 1.5f);
     }},
};

class PrefsRoundTrip : public PrefsTest, public testing::WithParamInterface<RoundTripCase> {};

// The inner block destroys the first store before the second opens the folder, so the second has
// to load from disk. The trace labels tell which of the two passes of expect failed.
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
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors_.Lines().empty()) << errors_.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Values, PrefsRoundTrip, testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each text serves as both key and value, so quoting errors on either side show up.
TEST_F(PrefsTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
  const std::string texts[] = {
      "it's",        "say \"hi\"",   "a;b",         "'; DROP TABLE prefs; --", "x' OR '1'='1",
      "?1",          ":key @v $v",   "%",           "50%_off",                 "back\\slash",
      "line\nbreak", "/* comment",   "NULL",        "'); DELETE FROM prefs; --",
  };
  {
    PreferenceStore store(dir_.Path());
    // Neither sentinel nor doomed comes from the list. If one of the texts ran as a statement, the
    // table or its rows would go and sentinel would be missing; doomed shows that deleting still
    // works next to such keys.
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
  // This store stays open while the file is copied, so it is Save, not closing, that has to move
  // the values into the main file.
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
  // Two levels are missing, a and a/b, so creating only the last one would not be enough.
  const fs::path nested = dir_.Path() / "a" / "b";
  { PreferenceStore(nested).SetInt("coins", 3); }
  EXPECT_TRUE(fs::is_regular_file(nested / PreferenceStore::kFileName));
  EXPECT_EQ(PreferenceStore(nested).GetInt("coins"), 3);
}

// --- durability ----------------------------------------------------------------------------------

TEST_F(PrefsTest, EveryChangeSurvivesAKillRightAfterIt) {
  {
    // Closed before the fork, so the child opens a store of its own and does not inherit an open
    // one. It also leaves a level to overwrite and a key to delete.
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
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child. Only what each
    // call had already handed to the operating system can be found afterwards.
    raise(SIGKILL);
    // Reached only if raise fails. It keeps the child from returning into the test runner and
    // going on with the remaining tests as a second process.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves the child got as far as the kill. An earlier crash or exit would otherwise look like
  // lost values below.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  PreferenceStore reopened(dir_.Path());
  EXPECT_EQ(reopened.GetInt("coins"), 500);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.25f);
  EXPECT_EQ(reopened.GetString("zone"), "Snow");
  EXPECT_FALSE(reopened.HasKey("doomed"));
  EXPECT_EQ(reopened.GetInt("level"), 2);
  EXPECT_TRUE(errors_.Lines().empty());
}

// --- folders and disks that cannot be written ----------------------------------------------------

struct UnwritableCase {
  const char* name;
  // Makes `data` unusable for writing; returns false when this process can write it anyway.
  std::function<bool(const fs::path& data)> prepare;
};

// Tries a real write instead of reading permission bits, since root can write despite them. The
// temporary stream closes at the end of its statement, before the removal, and the error_code
// overload keeps remove from throwing when it fails.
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
       // Replaces all permission bits with owner read and execute: the folder can be listed and
       // entered, but no file can be created in it.
       fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
       return !CanCreateFileIn(data);
     }},
    {"FolderPathIsAFile",
     [](const fs::path& data) {
       // A plain file stands where the folder should be. That stops root as well, so no probe is
       // needed.
       WriteFile(data, "x");
       return true;
     }},
    {"DatabasePathIsAFolder",
     [](const fs::path& data) {
       // Here the folder itself is writable, but the database's own name is taken by a folder, so
       // opening it as a file fails.
       fs::create_directories(data / PreferenceStore::kFileName);
       return true;
     }},
};

class PrefsUnwritable : public PrefsTest, public testing::WithParamInterface<UnwritableCase> {};

TEST_P(PrefsUnwritable, KeepsValuesInMemoryAndLogsOnce) {
  const fs::path data = dir_.Path() / "data";
  if (!GetParam().prepare(data)) GTEST_SKIP() << "permissions do not stop this user (root?)";

  PreferenceStore store(data);
  // Twenty writes, 0 to 19, each with nowhere to go. The last value, 19, must be readable, and all
  // the failures together may log one line.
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
  // An ASSERT because the next line indexes the first entry. That entry must name the folder, so a
  // reader of the log knows where to look.
  ASSERT_EQ(errors_.Lines().size(), 1u);
  EXPECT_NE(errors_.Lines()[0].find(data.string()), std::string::npos) << errors_.Lines()[0];

  // Clearing has to work in memory too, and must not log the same trouble again.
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
  // Done after the store above has closed, so its values are already on disk when writing becomes
  // impossible.
  fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (CanCreateFileIn(dir_.Path())) GTEST_SKIP() << "permissions do not stop this user (root?)";

  PreferenceStore store(dir_.Path());
  EXPECT_EQ(store.GetInt("coins"), 42);
  EXPECT_EQ(store.GetString("zone"), "Ice");
  store.SetInt("coins", 43);
  // The new value lives in memory and must hide the 42 that can still be read from disk.
  EXPECT_EQ(store.GetInt("coins"), 43);
  EXPECT_EQ(errors_.Lines().size(), 1u);
}

// A lowered RLIMIT_FSIZE makes the write-ahead log's writes fail the way a full disk does, and
// unlike permissions it also stops root.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. With it ignored, a write past the limit returns an
    // error that the store can handle, so this must come before the limit is lowered.
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    // Only the soft limit changes. An unprivileged process could not raise a lowered hard limit
    // again, and the destructor would fail to restore it.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // Undone in reverse: the limit goes up before the signal's old action returns, so no write can
    // meet the low limit with the signal active.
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
    // Besides planting a value to be wiped, this write makes sure the log file exists, since
    // file_size throws for a missing file.
    store.SetInt("stale", 1);
    {
      // Not one more byte fits in the write-ahead log.
      FileSizeLimit full(fs::file_size(dir_.File().string() + "-wal"));
      // The wipe fails on disk as well and has to be remembered along with the later changes. If
      // only the new values were written afterwards, stale would return on reopening.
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
    // The limit is gone once the block ends, and this one ordinary write must also bring over
    // everything held back: the wipe, album and coins. There is no separate retry call.
    store.SetInt("taps", 10);
    EXPECT_TRUE(store.IsPersistent());
  }
  PreferenceStore reopened(dir_.Path());
  EXPECT_FALSE(reopened.HasKey("stale"));
  EXPECT_EQ(reopened.GetString("album"), album);
  EXPECT_EQ(reopened.GetInt("coins"), 2);
  EXPECT_FALSE(reopened.HasKey("temporary"));
  EXPECT_EQ(reopened.GetInt("taps"), 10);
  // Catching up adds no second line to the one logged while the disk was full.
  EXPECT_EQ(errors_.Lines().size(), 1u);
}

// --- the game's current store --------------------------------------------------------------------

class PrefsCurrent : public PrefsTest {
protected:
  // The chosen folder is static and would leak into later tests. An empty path returns to the
  // default, and this runs before the fixture's temporary folder is destroyed.
  void TearDown() override { PreferenceStore::SetDataDirectory({}); }
};

TEST_F(PrefsCurrent, OpensInTheChosenFolderAndReopensAfterClosing) {
  PreferenceStore::SetDataDirectory(dir_.Path());
  EXPECT_EQ(PreferenceStore::DataDirectory(), dir_.Path());
  PreferenceStore::Current().SetInt("coins", 7);
  EXPECT_EQ(PreferenceStore::Current().DatabasePath(), dir_.File());

  PreferenceStore::CloseCurrent();
  // A separate store confirms that the value is in the folder, then Current() has to open again by
  // itself after being closed.
  EXPECT_EQ(PreferenceStore(dir_.Path()).GetInt("coins"), 7);
  EXPECT_EQ(PreferenceStore::Current().GetInt("coins"), 7);
}

TEST_F(PrefsCurrent, ChoosingAnotherFolderSwitchesStores) {
  TempDir other;
  PreferenceStore::SetDataDirectory(dir_.Path());
  PreferenceStore::Current().SetInt("coins", 1);
  // No CloseCurrent first: choosing a folder must by itself retire the open store, and coming back
  // must find the 1 and not the 2 written elsewhere.
  PreferenceStore::SetDataDirectory(other.Path());
  EXPECT_FALSE(PreferenceStore::Current().HasKey("coins"));
  PreferenceStore::Current().SetInt("coins", 2);
  PreferenceStore::SetDataDirectory(dir_.Path());
  EXPECT_EQ(PreferenceStore::Current().GetInt("coins"), 1);

  PreferenceStore::SetDataDirectory({});
  EXPECT_EQ(PreferenceStore::DataDirectory(), PreferenceStore::DefaultDataDirectory());
}

// Sets a variable for the length of a scope, or unsets it when value is null, and then restores
// what was there. It changes the whole process, so it does not suit tests running in parallel
// threads.
class EnvironmentVariable {
public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    // Copied at once, because the pointer from getenv may stop being valid when the variable is
    // changed just below.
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
  // Kept as a pointer, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Empty means the variable was not set, which is different from being set to an empty string.
  std::optional<std::string> saved_;
};

struct DataDirectoryCase {
  const char* name;
  const char* xdgDataHome;
  const char* expected;
};

// XDG_DATA_HOME counts only when it is set, not empty and absolute; the other three rows fall back
// to .local/share under HOME. A null pointer stands for unset.
const DataDirectoryCase kDataDirectoryCases[] = {
    {"XdgDataHomeWins", "/xdg/data", "/xdg/data/menagerie"},
    {"UnsetXdgUsesHome", nullptr, "/home/keeper/.local/share/menagerie"},
    {"EmptyXdgUsesHome", "", "/home/keeper/.local/share/menagerie"},
    {"RelativeXdgIsIgnored", "relative/data", "/home/keeper/.local/share/menagerie"},
};

class PrefsDefaultDirectory : public testing::TestWithParam<DataDirectoryCase> {};

TEST_P(PrefsDefaultDirectory, FollowsTheEnvironment) {
  // HOME is fixed too, so the expected paths do not depend on the account running the tests.
  EnvironmentVariable home("HOME", "/home/keeper");
  EnvironmentVariable xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  EXPECT_EQ(PreferenceStore::DefaultDataDirectory(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Environments, PrefsDefaultDirectory, testing::ValuesIn(kDataDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
