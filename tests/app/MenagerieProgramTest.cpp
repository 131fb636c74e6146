#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.hpp"

namespace {

struct ProgramRun {
  const char* name;
  const char* args;
  int exitCode;
  // Something the program must say on stderr (empty: anything).
  const char* says;
};

class MenagerieProgramTest : public ::testing::TestWithParam<ProgramRun> {};

// The command line and exit code as a shell would see them; runs are headless and quick.
TEST_P(MenagerieProgramTest, ExitsWithTheExpectedCode) {
  testing_support::TempDir dir;
  const auto log = dir.Path() / "stderr.txt";
  const std::string command = std::string(MENAGERIE_BINARY) + " --data-dir '" + (dir.Path() / "data").string() +
                              "' " + GetParam().args + " >/dev/null 2>'" + log.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  std::ifstream in(log);
  const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode) << command << "\n" << said;
  EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
  if (GetParam().exitCode == 2) {
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "a refused command line made the save folder";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MenagerieProgramTest,
    ::testing::Values(
        ProgramRun{"HeadlessRunForSomeSecondsEndsCleanly", "--headless --seconds 5 --seed 7", 0, "seed 7"},
        ProgramRun{"NamedStartScene", "--headless --scene Meadow --seconds 1", 0, ""},
        ProgramRun{"UnknownSceneListsTheScenes", "--headless --scene Nowhere --seconds 1", 2,
                   "no scene \"Nowhere\""},
        ProgramRun{"BadOptionStopsBeforeRunning", "--headless --window 540", 2, "--window expects"},
        ProgramRun{"UnknownAbSampleListsTheSamples", "--headless --seconds 1 --ab-sample Bigger", 2,
                   "the samples are: Control, ReduceOfThreeEnclosurePerZone"},
        ProgramRun{"KnownAbSample", "--headless --seconds 1 --ab-sample Control", 0, ""},
        ProgramRun{"ReportIntoAMissingFolderIsRefused", "--headless --seconds 1 --report /nonexistent/run.json", 2,
                   "--report /nonexistent/run.json"},
        ProgramRun{"ScreenshotHeadlessIsRefused", "--headless --seconds 1 --screenshot shot.png", 2,
                   "cannot be taken headless"},
        ProgramRun{"EmptySecondsIsNamedSo", "--headless --seconds ''", 2, "--seconds is empty"},
        ProgramRun{"SpeedOutsideItsRangeNamesTheRange", "--headless --speed 0.001", 2, "from 0.1 to 10000"},
        ProgramRun{"ScreenshotIntoAMissingFolderIsRefusedBeforeTheRun",
                   "--seconds 1 --screenshot /nonexistent/shot.png", 2, "--screenshot /nonexistent/shot.png"},
        ProgramRun{"ReplayAndAutoplayAreRefusedTogether", "--headless --autoplay --replay run.txt", 2, "choose one"},
        ProgramRun{"MissingReplayFileIsNamed", "--headless --seconds 1 --replay /nonexistent/run.txt", 2,
                   "/nonexistent/run.txt: cannot be read"},
        ProgramRun{"RecordIntoAMissingFolderIsRefused", "--headless --seconds 1 --record /nonexistent/run.txt", 2,
                   "--record /nonexistent/run.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// The report as a script reading it sees it: one JSON object with every field, of its kind.
TEST(MenagerieProgramReport, HeadlessRunWritesEveryField) {
  testing_support::TempDir dir;
  const auto report = dir.Path() / "run.json";
  const std::string command = std::string(MENAGERIE_BINARY) + " --data-dir '" + (dir.Path() / "data").string() +
                              "' --headless --scene Meadow --ab-sample Control --seconds 2 --seed 5 --report '" + report.string() +
                              "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(report);
  const auto json = nlohmann::json::parse(in);
  EXPECT_NEAR(json.at("gameSeconds").get<double>(), 2.0, 1e-4);
  EXPECT_EQ(json.at("frames"), 120);
  EXPECT_EQ(json.at("scene"), "Meadow");
  EXPECT_EQ(json.at("scenesVisited").front(), "Meadow");
  for (const char* whole : {"cash", "keeperLevel", "zonesBought", "pensBought", "animalsCaught", "animalsSold",
                            "cashCollected", "upgradesBought", "jeepRides", "collectionAnimals", "tutorialSteps",
                            "adsShown", "errors"})
    EXPECT_TRUE(json.at(whole).is_number_integer()) << whole;
  EXPECT_EQ(json.size(), 17u);
}

// A run's inputs recorded and played back on a fresh save give the run again: the same report
// as the scripted run it came from, and as a second scripted run of the same seed.
TEST(MenagerieProgramReplay, TheSameSeedAndSaveGiveTheSameReport) {
  testing_support::TempDir dir;
  const auto inputs = dir.Path() / "inputs.txt";
  auto run = [&](const std::string& name, const std::string& how) {
    const auto report = dir.Path() / (name + ".json");
    const std::string command = std::string(MENAGERIE_BINARY) + " --data-dir '" + (dir.Path() / name).string() +
                                "' --headless --ab-sample Control --seconds 30 --seed 9 " + how + " --report '" +
                                report.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
  };
  const auto recorded = run("recorded", "--autoplay --record '" + inputs.string() + "'");
  const auto again = run("again", "--autoplay");
  const auto replayed = run("replayed", "--replay '" + inputs.string() + "'");
  ASSERT_TRUE(recorded.is_object());
  EXPECT_GT(recorded.at("animalsCaught").get<int>(), 0) << "the run played";
  EXPECT_EQ(again, recorded);
  EXPECT_EQ(replayed, recorded);
}

// A map named on the command line is where the run stays, though a fresh save would send the
// reduced sample's player to its own first map; a run without one follows the save.
TEST(MenagerieProgramReport, ANamedMapSceneStaysOpenOnAFreshInstall) {
  for (const auto& [options, expected] : {std::pair{"--scene Polar", "Polar"}, std::pair{"", "MeadowB"}}) {
    SCOPED_TRACE(options);
    testing_support::TempDir dir;
    const auto report = dir.Path() / "run.json";
    const std::string command = std::string(MENAGERIE_BINARY) + " --data-dir '" + (dir.Path() / "data").string() +
                                "' --headless " + options + " --ab-sample ReduceOfThreeEnclosurePerZone --seconds 1 --report '" +
                                report.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    EXPECT_EQ(nlohmann::json::parse(in).at("scene"), expected);
  }
}

// A game copied with its data folder reads only that folder: what the copy's configuration
// lists is what the game knows, and a copy that lacks a file says which, instead of reading the
// source tree behind the player's back.
TEST(MenagerieProgramCopy, ReadsItsOwnDataFolder) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    const char* removed;  // from the copy's Src/, or empty
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"whole copy", "", 0, "game data in"},
      {"no catalogue", "Scenes/catalogue.json", 1, "lacks Scenes/catalogue.json"},
      {"no publisher configuration", "Config/publisher.json", 1, "lacks Config/publisher.json"},
      {"no icons", "Resources/UI/Icons.json", 1, "lacks Resources/UI/Icons.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    fs::copy_file(MENAGERIE_BINARY, dir.Path() / "menagerie");
    fs::copy(MENAGERIE_SRC_DIR, dir.Path() / "Src", fs::copy_options::recursive);
    std::ofstream(dir.Path() / "Src" / "Config" / "publisher.json") << R"({"abSamples": ["OnlyInTheCopy"]})";
    if (*c.removed) fs::remove(dir.Path() / "Src" / c.removed);
    const auto log = dir.Path() / "stderr.txt";
    const std::string command = (dir.Path() / "menagerie").string() + " --data-dir '" + (dir.Path() / "data").string() +
                                "' --headless --seconds 0.5 --ab-sample OnlyInTheCopy >/dev/null 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    std::ifstream in(log);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find(MENAGERIE_SRC_DIR), std::string::npos) << "the source tree was read: " << said;
  }
}

// Glyph and icon atlases are made for drawing only: a headless run, even of the scene that shows
// every widget, leaves the user's cache folder without any.
TEST(MenagerieProgramStart, HeadlessRunsBuildNoAtlas) {
  for (const char* scene : {"Meadow", "Gallery"}) {
    SCOPED_TRACE(scene);
    testing_support::TempDir dir;
    const auto cache = dir.Path() / "cache";
    const std::string command = "XDG_CACHE_HOME='" + cache.string() + "' " + MENAGERIE_BINARY + " --data-dir '" +
                                (dir.Path() / "data").string() + "' --headless --scene " + scene +
                                " --seconds 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(std::filesystem::exists(cache / "menagerie" / "atlases"));
  }
}

}  // namespace
