/*
 * Checks when the atlas cache hands back stored pixels and when it calls the build function it was
 * given. The fixture's Obtain passes a build that writes a predictable byte pattern and counts its
 * runs, so a test can compare the pixels, the reported Source and the number of builds. The
 * cache's folders are static state of AtlasCache: a test sets them before it asks for an atlas,
 * and they are switched off again afterwards. The last two tests do without the pattern and check
 * the folder chosen from the environment and the real font and icon atlases.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/ui/AtlasCache.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/IconAtlas.hpp"
#include "support/ErrorLog.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::AtlasCache;
using Source = engine::AtlasCache::Source;
namespace fs = std::filesystem;

// These give 16 * 8 * 2 = 256 bytes. As 7 is odd, i * 7 takes each byte value exactly once over
// that length, so a shifted or swapped byte shows up in a comparison.
constexpr int kWidth = 16, kHeight = 8, kChannels = 2;
constexpr std::uint64_t kKey = 0xA71A5;

// A cache folder of the test's own; the suite's other tests keep the cache off.
class AtlasCacheTest : public ::testing::Test {
protected:
  void SetUp() override { AtlasCache::SetDirectory(dir_.Path()); }
  // Both folders are reset here rather than at the end of a test, so a test that stops early at an
  // ASSERT does not leave its folders to the next one.
  void TearDown() override {
    AtlasCache::SetDirectory(std::nullopt);
    AtlasCache::SetShippedDirectory(std::nullopt);
  }

  // A build that leaves a pattern its caller can recognise, counting how often it ran.
  std::vector<std::uint8_t> Obtain(Source& source, std::uint64_t key = kKey, int width = kWidth,
                                   int channels = kChannels, std::uint8_t seed = 1) {
    // The build fills p as it finds it and never resizes it, so it relies on the cache having
    // sized the buffer. Values wrap at 256: with seed 1, byte 36 is 253 and byte 37 is 260 - 256 =
    // 4.
    return AtlasCache::Obtain("test", key, width, kHeight, channels, [this, seed](std::vector<std::uint8_t>& p) {
      ++builds;
      for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + seed);
    }, &source);
  }
  // Repeats the formula of Obtain's build without going through the cache. The two must stay in
  // step, or comparisons fail with the cache unchanged.
  static std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> p(size);
    for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return p;
  }
  // The name is the "test" that Obtain passes plus the extension. It holds only while the cache
  // uses the folder from SetUp.
  fs::path File() const { return dir_.Path() / "test.atlas"; }
  std::string Bytes() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Truncating matters when the new bytes are fewer: no tail of the old file remains. The
  // temporary stream closes at the end of the statement, so the next read sees the whole content.
  void Overwrite(const std::string& bytes) const { std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes; }

  testing_support::TempDir dir_{"menagerie-atlas-cache"};
  int builds = 0;
};

TEST_F(AtlasCacheTest, AStoredAtlasIsReadInsteadOfBuilt) {
  Source source{};
  const auto first = Obtain(source);
  EXPECT_EQ(source, Source::Built);
  EXPECT_TRUE(fs::exists(File()));
  const auto second = Obtain(source);
  EXPECT_EQ(source, Source::Read);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second, Pattern(std::size_t{kWidth} * kHeight * kChannels));
}

TEST_F(AtlasCacheTest, AnAtlasOfOtherSourcesOrSizesIsBuiltAgainAndReplaced) {
  struct Case {
    const char* name;
    std::uint64_t key;
    int width;
    int channels;
  };
  // Each case differs from the first atlas in one value. Another width gives 512 bytes and another
  // channel count 384 instead of 256, but another key keeps the size, so there only the key can
  // tell the atlases apart.
  const Case cases[] = {
      {"another key", kKey + 1, kWidth, kChannels},
      {"another width", kKey, kWidth * 2, kChannels},
      {"other channels", kKey, kWidth, kChannels + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source source{};
    Obtain(source);  // the stored atlas of the first sources
    // The count restarts after the setup call, which builds too: from the second case on, the file
    // still holds the previous case's atlas.
    builds = 0;
    // Seed 9 moves each byte by 8 from the seed 1 pattern, so old pixels cannot pass for new ones.
    const auto pixels = Obtain(source, c.key, c.width, c.channels, 9);
    EXPECT_EQ(source, Source::Built);
    EXPECT_EQ(pixels, Pattern(std::size_t(c.width) * kHeight * c.channels, 9));
    // The new build replaced the old file and is what the next start reads.
    EXPECT_EQ(Obtain(source, c.key, c.width, c.channels, 9), pixels);
    EXPECT_EQ(source, Source::Read);
    EXPECT_EQ(builds, 1);
  }
}

TEST_F(AtlasCacheTest, ADamagedFileIsBuiltAgainNeverShown) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
  };
  // The damage covers wrong lengths, shorter and longer, and wrong content at the right length.
  // With one pixel bit flipped, the size and the header still agree, so only a check of the pixel
  // data itself can notice.
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut in its header", [](std::string b) { return b.substr(0, 20); }},
      {"one pixel short", [](std::string b) { return b.substr(0, b.size() - 1); }},
      {"one byte too long", [](std::string b) { return b + '!'; }},
      {"a pixel changed", [](std::string b) { b[b.size() - 5] ^= 0x10; return b; }},
      {"another file's magic", [](std::string b) { b[0] = 'X'; return b; }},
      {"another format version", [](std::string b) { b[8] += 1; return b; }},
      {"text of the right length", [](std::string b) { return std::string(b.size(), 'a'); }},
  };
  const auto good = Pattern(std::size_t{kWidth} * kHeight * kChannels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source source{};
    Obtain(source);
    // Bytes() has read the whole file before Overwrite opens and truncates it. The good file comes
    // from the Obtain above, which builds in the first case and afterwards finds the atlas the
    // previous case stored again.
    Overwrite(c.damage(Bytes()));
    testing_support::ErrorLog errors;
    builds = 0;
    EXPECT_EQ(Obtain(source), good);
    EXPECT_EQ(source, Source::Built);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(errors.lines.empty()) << "a bad cache file is the cache's business, not an error of the game";
    Obtain(source);
    EXPECT_EQ(source, Source::Read) << "the rebuilt atlas was not stored";
  }
}

TEST_F(AtlasCacheTest, AFolderThatCannotHoldTheFileOnlyCostsTheBuild) {
  struct Case {
    const char* name;
    fs::path folder;
  };
  const fs::path plainFile = dir_.Path() / "plain";
  std::ofstream(plainFile) << "not a folder";
  fs::create_directories(dir_.Path() / "blocked" / "test.atlas");  // a folder where the file goes
  // In the first case the parent of the wanted folder is a regular file, so the folder cannot be
  // created. In the second the folder exists, but its test.atlas is itself a folder and cannot be
  // written as a file.
  const Case cases[] = {
      {"a file in the folder's place", plainFile / "atlases"},
      {"a folder in the file's place", dir_.Path() / "blocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AtlasCache::SetDirectory(c.folder);
    testing_support::ErrorLog errors;
    Source source{};
    // The second round shows that nothing was stored by the first: it has to build again and still
    // gets the right pixels.
    for (int start = 0; start < 2; ++start) {
      EXPECT_EQ(Obtain(source), Pattern(std::size_t{kWidth} * kHeight * kChannels));
      EXPECT_EQ(source, Source::Built);
    }
    EXPECT_TRUE(errors.lines.empty());
  }
  // The blocking folder is empty, and a plain filesystem remove deletes an empty folder as readily
  // as a file, so a careless cleanup would take it away.
  EXPECT_TRUE(fs::is_directory(dir_.Path() / "blocked" / "test.atlas")) << "the cache removed what it did not write";
}

TEST_F(AtlasCacheTest, SwitchedOffItBuildsEveryTimeAndWritesNothing) {
  AtlasCache::SetDirectory(std::nullopt);
  Source source{};
  Obtain(source);
  Obtain(source);
  EXPECT_EQ(source, Source::Built);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

// The browser's atlases ship in its data package, drawn by its own build: one there is used as
// it stands; one that is not this build's drawing is the build's fault, said in a warning, and
// the start draws the atlas into the user's cache as if nothing had shipped.
TEST_F(AtlasCacheTest, AShippedAtlasIsUsedAsItStandsAndOnlyThen) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* warning;  // what the warning says is wrong; null: the shipped atlas is used
  };
  // The input stream is closed before the same path is opened for truncation; the change works on
  // the copy in memory.
  const auto rewrite = [](const fs::path& file, const std::function<void(std::string&)>& change) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    change(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  };
  // The two rewrites separate the reasons: a flipped bit in byte 24 must be reported as stale, one
  // near the end of the pixels as damaged.
  const Case cases[] = {
      {"drawn by this build", [](const fs::path&) {}, nullptr},
      {"missing", [](const fs::path& file) { fs::remove(file); }, "missing"},
      {"of other sources", [&](const fs::path& file) { rewrite(file, [](std::string& b) { b[24] ^= 1; }); }, "stale"},
      {"damaged", [&](const fs::path& file) { rewrite(file, [](std::string& b) { b[b.size() - 3] ^= 1; }); },
       "damaged"},
  };
  const auto good = Pattern(std::size_t{kWidth} * kHeight * kChannels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh folders for each case keep a spoiled or rebuilt file from reaching the next one.
    testing_support::TempDir shipped{"menagerie-atlas-shipped"}, cache{"menagerie-atlas-cache"};
    Source source{};
    AtlasCache::SetDirectory(shipped.Path());  // the build draws what ships
    Obtain(source);
    const fs::path shippedFile = shipped.Path() / "test.atlas";
    c.spoil(shippedFile);
    std::error_code missing;
    // With an error_code, a missing file gives the minimum time instead of an exception. The
    // missing case therefore compares minimum with minimum below, and a file written into the
    // shipped folder would break the equality.
    const auto shippedTime = fs::last_write_time(shippedFile, missing);

    AtlasCache::SetDirectory(cache.Path());
    AtlasCache::SetShippedDirectory(shipped.Path());
    std::vector<std::string> warnings;
    // The listener is added only after the shipped file was drawn and spoiled, so it collects just
    // the warnings of the one Obtain under test. It holds a reference to warnings and must be
    // removed before that vector goes out of scope, hence ahead of the ASSERT that can leave the
    // test.
    const int token = engine::Debug::AddListener([&warnings](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    builds = 0;
    EXPECT_EQ(Obtain(source), good);
    engine::Debug::RemoveListener(token);
    std::error_code after;
    EXPECT_EQ(fs::last_write_time(shippedFile, after), shippedTime) << "the shipped folder was written";
    if (!c.warning) {
      EXPECT_EQ(source, Source::Shipped);
      EXPECT_EQ(builds, 0);
      EXPECT_TRUE(warnings.empty());
      EXPECT_TRUE(fs::is_empty(cache.Path())) << "a shipped atlas needs no copy in the user's cache";
      continue;
    }
    EXPECT_EQ(source, Source::Built);
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(shippedFile.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    Obtain(source);
    EXPECT_EQ(source, Source::Read) << "the atlas drawn instead was not stored in the user's cache";
  }
}

TEST(AtlasCacheFolder, FollowsTheCacheHomeOfTheUser) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"XDG_CACHE_HOME", "/var/cache/me", "/home/me", fs::path("/var/cache/me/menagerie/atlases")},
      {"a relative XDG_CACHE_HOME is ignored", "cache", "/home/me", fs::path("/home/me/.cache/menagerie/atlases")},
      {"HOME alone", nullptr, "/home/me", fs::path("/home/me/.cache/menagerie/atlases")},
      {"neither: no cache", nullptr, nullptr, std::nullopt},
  };
  // The value is copied into a string because the pointer from getenv may not survive the setenv
  // calls that follow.
  const auto keep = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  // An empty optional removes the variable, which is not the same as setting it to an empty text.
  const auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  };
  const auto xdg = keep("XDG_CACHE_HOME"), home = keep("HOME");
  // One reset serves all the cases: Directory() has to follow the environment as it stands at each
  // call, not as it was at the reset.
  AtlasCache::ResetDirectory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("XDG_CACHE_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    put("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
    EXPECT_EQ(AtlasCache::Directory(), c.expected);
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so the user's variables are
  // put back even after a failure.
  put("XDG_CACHE_HOME", xdg);
  put("HOME", home);
  AtlasCache::SetDirectory(std::nullopt);
}

// The atlases a start reads from the cache are the very ones a fresh build makes, so text and
// icons draw the same whichever way they came.
TEST_F(AtlasCacheTest, CachedFontAndIconAtlasesMatchFreshBuilds) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const fs::path icons = fs::path(MENAGERIE_SRC_DIR) / "Resources" / "UI" / "Icons.json";
  AtlasCache::SetDirectory(std::nullopt);
  const auto freshGlyphs = engine::Font(font).AtlasPixels();
  const auto freshIcons = engine::IconAtlas(icons).pixels();
  AtlasCache::SetDirectory(dir_.Path());
  EXPECT_EQ(engine::Font(font).AtlasPixels(), freshGlyphs);  // built and stored
  EXPECT_EQ(engine::IconAtlas(icons).pixels(), freshIcons);
  // The stream below opens with in and out, which does not create a file, so the atlas has to be
  // there already.
  ASSERT_TRUE(fs::exists(dir_.Path() / "DejaVuSans-64.atlas"));
  ASSERT_TRUE(fs::exists(dir_.Path() / "Icons-128.atlas"));
  EXPECT_EQ(engine::Font(font).AtlasPixels(), freshGlyphs);  // read back
  EXPECT_EQ(engine::IconAtlas(icons).pixels(), freshIcons);
  // A damaged glyph field in the file is caught, not drawn.
  {
    // Opening for reading and writing without trunc keeps the rest of the file and its length. The
    // inner block closes the stream, so the changed byte is on disk before the font is loaded
    // again.
    std::fstream file(dir_.Path() / "DejaVuSans-64.atlas", std::ios::binary | std::ios::in | std::ios::out);
    const std::streamoff inAGlyph = 40 + 300 * 1024 + 200;
    file.seekg(inAGlyph);
    const char was = static_cast<char>(file.get());
    // A file stream needs a seek between reading and writing, and the read has moved the position
    // on by one. Inverting all bits guarantees a different byte whatever was there.
    file.seekp(inAGlyph);
    file.put(static_cast<char>(~was));
  }
  EXPECT_EQ(engine::Font(font).AtlasPixels(), freshGlyphs);
}

}  // namespace
