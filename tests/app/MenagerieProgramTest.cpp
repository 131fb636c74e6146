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
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MenagerieProgramTest,
    ::testing::Values(
        ProgramRun{"HeadlessRunForSomeSecondsEndsCleanly", "--headless --seconds 5 --seed 7", 0, "seed 7"},
        ProgramRun{"NamedStartScene", "--headless --scene Main --seconds 1", 0, ""},
        ProgramRun{"UnknownSceneListsTheScenes", "--headless --scene Nowhere --seconds 1", 2,
                   "no scene \"Nowhere\""},
        ProgramRun{"BadOptionStopsBeforeRunning", "--headless --window 540", 2, "--window expects"},
        ProgramRun{"UnknownAbSampleListsTheSamples", "--headless --seconds 1 --ab-sample Bigger", 2,
                   "the samples are: Control, ReduceOfThreeEnclosurePerZone"},
        ProgramRun{"KnownAbSample", "--headless --seconds 1 --ab-sample Control", 0, ""},
        ProgramRun{"ReportIntoAMissingFolderIsRefused", "--headless --seconds 1 --report /nonexistent/run.json", 2,
                   "--report /nonexistent/run.json"},
        ProgramRun{"ScreenshotHeadlessIsRefused", "--headless --seconds 1 --screenshot shot.png", 2,
                   "cannot be taken headless"}),
    [](const auto& info) { return std::string(info.param.name); });

// The report as a script reading it sees it: one JSON object with every field, of its kind.
TEST(MenagerieProgramReport, HeadlessRunWritesEveryField) {
  testing_support::TempDir dir;
  const auto report = dir.Path() / "run.json";
  const std::string command = std::string(MENAGERIE_BINARY) + " --data-dir '" + (dir.Path() / "data").string() +
                              "' --headless --scene Main --seconds 2 --seed 5 --report '" + report.string() +
                              "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(report);
  const auto json = nlohmann::json::parse(in);
  EXPECT_NEAR(json.at("gameSeconds").get<double>(), 2.0, 1e-4);
  EXPECT_EQ(json.at("frames"), 120);
  EXPECT_EQ(json.at("scene"), "Main");
  EXPECT_EQ(json.at("scenesVisited").front(), "Main");
  for (const char* whole : {"cash", "keeperLevel", "zonesBought", "pensBought", "animalsCaught", "animalsSold",
                            "cashCollected", "upgradesBought", "jeepRides", "collectionAnimals", "tutorialSteps",
                            "adsShown", "errors"})
    EXPECT_TRUE(json.at(whole).is_number_integer()) << whole;
  EXPECT_EQ(json.size(), 17u);
}

// Glyph and icon atlases are made for drawing only: a headless run, even of the scene that shows
// every widget, leaves the user's cache folder without any.
TEST(MenagerieProgramStart, HeadlessRunsBuildNoAtlas) {
  for (const char* scene : {"Main", "Gallery"}) {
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
