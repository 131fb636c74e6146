/*
 * Checks that icon atlases are drawn from JSON files and that bad input is reported without
 * stopping the drawing. The first test looks for real pixels behind the names in the game's shared
 * atlas. The fixture tests write small files into a folder of their own, build an atlas from them
 * and search the errors collected by the engine fixture. That list grows during a test, so it is
 * cleared before a step that counts or searches only its own messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Application.hpp"
#include "engine/data/DataFolder.hpp"
#include "engine/ui/IconAtlas.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::IconAtlas;

TEST(IconAtlas, HasEveryIconTheGameNames) {
  const IconAtlas& atlas = IconAtlas::Get();
  for (const char* name :
       {"coin", "banknote", "lock", "heart", "play", "gear", "back", "jeep", "paw", "lightning",
        "magnet", "ad", "Wolf", "Deer", "Flamingo", "RedPanda", "Sloth", "Peacock", "Fox", "Bear", "Elk",
        "Otter", "Penguin", "WhiteTiger", "Lion", "Giraffe", "Elephant", "Rhino", "Zebra", "BlackPanther",
        "Tiger", "PolarBear", "ArcticFox", "Seal", "Reindeer", "Walrus"}) {
    SCOPED_TRACE(name);
    // Find gives the cell's place as fractions of the atlas, so x and y are multiplied by its
    // width and height to get the first pixel.
    const glm::vec4* uv = atlas.Find(name);
    ASSERT_NE(uv, nullptr);
    // Something is drawn in the icon's cell.
    const int x0 = static_cast<int>(uv->x * atlas.width()), y0 = static_cast<int>(uv->y * atlas.height());
    // Counts the pixels of the cell whose fourth byte, the alpha, is above 128, so faint edges do
    // not count. More than a tenth of the cell must be covered, which an empty cell or a few stray
    // pixels cannot reach.
    int covered = 0;
    for (int y = 0; y < IconAtlas::kCellSize; ++y)
      for (int x = 0; x < IconAtlas::kCellSize; ++x)
        covered += atlas.pixels()[((y0 + y) * atlas.width() + x0 + x) * 4 + 3] > 128;
    EXPECT_GT(covered, IconAtlas::kCellSize * IconAtlas::kCellSize / 10);
  }
  EXPECT_EQ(atlas.Find("Unicorn"), nullptr);
}

class IconFileTest : public testing_support::EngineTest {
protected:
  std::filesystem::path Write(const std::string& json) {
    // A folder of the test's own: ctest runs the cases of this suite side by side.
    const auto path = dir_.Path() / "icons_test.json";
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // path is returned. A second call in the same test replaces the first file.
    std::ofstream(path) << json;
    return path;
  }
  // Looks for the words anywhere within a message, so tests need not repeat its full text.
  bool Logged(const std::string& words) const {
    for (const auto& e : errors)
      if (e.find(words) != std::string::npos) return true;
    return false;
  }
  testing_support::TempDir dir_{"menagerie-icons"};
};

// The game's atlas is drawn from the data folder found at run time: a copied game shows the
// icons of its own Src/.
TEST_F(IconFileTest, TheGamesIconsComeFromTheDataFolderInUse) {
  std::filesystem::create_directories(dir_.Path() / "Resources" / "UI");
  std::ofstream(dir_.Path() / "Resources" / "UI" / "Icons.json")
      << R"({"icons": {"onlyInTheCopy": [{"shape": "circle", "at": [50, 50], "radius": 20, "color": "#FF0000"}]}})";
  // The shared atlas has to follow the folder in use at each Get: "close" is absent from the
  // copy's file and returns once the application reset has restored the root.
  engine::DataFolder::SetRoot(dir_.Path());
  EXPECT_TRUE(IconAtlas::Get().Has("onlyInTheCopy"));
  EXPECT_FALSE(IconAtlas::Get().Has("close"));
  engine::Application::Reset();
  EXPECT_TRUE(IconAtlas::Get().Has("close")) << "the source tree's icons once the folder is back";
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(IconFileTest, BadShapesAreNamedAndLeftOut) {
  struct Case {
    const char* name;
    const char* shape;
    const char* expected;
  };
  const Case cases[] = {
      {"unknown shape", R"({"shape": "star", "color": "#FFFFFF"})", "\"shape\" one of"},
      {"bad colour", R"({"shape": "circle", "at": [50, 50], "radius": 10, "color": "red"})", "\"color\" as"},
      {"missing radius", R"({"shape": "circle", "at": [50, 50], "color": "#FFFFFF"})", "\"radius\" as a number"},
      {"short polygon", R"({"shape": "polygon", "points": [[0, 0], [1, 1]], "color": "#FFFFFF"})",
       "3 to 64"},
      {"not an object", R"(42)", "an object with \"shape\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    // The good circle is shape 0 and the bad one shape 1, which is why the error must point to
    // /icons/dot/1. Exactly one error is expected, so the good shape may not raise any.
    const auto file = Write(std::string(R"({"icons": {"dot": [{"shape": "circle", "at": [50, 50], "radius": 20, "color": "#FF0000"}, )") +
                            c.shape + "]}}");
    const IconAtlas atlas(file);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("/icons/dot/1")) << errors[0];
    EXPECT_TRUE(Logged(c.expected)) << errors[0];
    EXPECT_TRUE(atlas.Has("dot")) << "the good shapes still draw";
    // The only icon has its cell at the atlas's top left corner, and a circle at 50, 50 covers the
    // middle of the cell. There are four bytes to a pixel: the first is the red of #FF0000, the
    // one at + 3 the alpha.
    const int centre = (IconAtlas::kCellSize / 2 * atlas.width() + IconAtlas::kCellSize / 2) * 4;
    EXPECT_EQ(atlas.pixels()[centre], 255);
    EXPECT_EQ(atlas.pixels()[centre + 3], 255);
  }
}

TEST_F(IconFileTest, AnUnreadableFileGivesAnEmptyAtlas) {
  const IconAtlas missing(std::filesystem::path(::testing::TempDir()) / "no_such_icons.json");
  EXPECT_TRUE(Logged("cannot read"));
  EXPECT_TRUE(missing.names().empty());
  EXPECT_GT(missing.width(), 0) << "still a texture to upload";
  errors.clear();
  // The file is valid JSON, but its icons are an array instead of an object, so this reaches a
  // different check from the missing file above.
  const IconAtlas broken(Write("{\"icons\": [1, 2]}"));
  EXPECT_TRUE(Logged("\"icons\" object"));
}

}  // namespace
