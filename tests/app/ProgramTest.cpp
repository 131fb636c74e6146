/*
 * Runs the program inside the test process on a small fixture game and checks what a run leaves
 * behind: its exit code, JSON report, saved values and error lines. A test adjusts the options,
 * Start prepares the game, and Run plays it until the time is up or a signal arrives; a hook lets
 * the test act before a chosen frame. Options that Start refuses must leave the disk untouched. To
 * see what was really saved, tests close the current store and open a second one on the same
 * folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Program.hpp"
#include "core/DataManager.hpp"
#include "engine/app/Interrupts.hpp"
#include "core/KLBehaviour.hpp"
#include "core/RunStatistics.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/GameFixture.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "publisher/ABTestingManager.hpp"
#include "publisher/KLManager.hpp"
#include "support/TempDir.hpp"

using namespace menagerie;

namespace {

// The program run in this process on a tiny game folder: a yard with a save store and a keeper,
// and a shed to walk into.
class ProgramTest : public testing_support::GameTest {
protected:
  // Gives each test a headless run with a fixed seed and a report in a folder of its own. No
  // length is set, so a test has to choose the seconds or end the run another way.
  void SetUp() override {
    GameTest::SetUp();
    RegisterPlayerComponents();
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = 3;
    options.report = reportDir.Path() / "run.json";
    // The resource root is shared by the whole process and Start is given a different data folder,
    // so the old root is kept for TearDown to put back.
    resourceRoot = engine::Resources::root();
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Resources::SetRoot(resourceRoot);
  }

  // Returns 0 when the game is ready to run, otherwise the exit code of the refusal.
  int Start() { return program.Start(options, std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "app" / "Report"); }

  // Starts, runs with `onFrame` called before each frame (counted from 1), and returns the exit code.
  int StartAndRun(std::function<void(long frame)> onFrame = {}) {
    // A failed start is returned as the run's own exit code, and Run is not called.
    if (const int code = Start(); code != 0) return code;
    // The runner counts finished frames, so adding one gives the number of the frame about to run:
    // the first call sees 0 finished frames and passes 1.
    program.runner().SetFrameHook([this, onFrame](float) {
      if (onFrame) onFrame(program.runner().frames() + 1);
    });
    return program.Run();
  }

  // Reads the file afresh on each call. The report option must be set, and a missing or empty file
  // makes the parser throw, which fails the test.
  nlohmann::json Report() const {
    std::ifstream in(*options.report);
    return nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }

  // Declared before the program and so destroyed after it: the report's folder outlives everything
  // that might write there.
  testing_support::TempDir reportDir;
  std::filesystem::path resourceRoot;
  Options options;
  Program program;
};

// One second is 60 frames, so the changes made at frames 10, 20 and 30 all fall inside the run and
// must show in the report written at its end.
TEST_F(ProgramTest, ReportSumsUpATimedRun) {
  options.seconds = 1.0;
  ASSERT_EQ(StartAndRun([](long frame) {
              if (frame == 10) RunStatistics::Add(RunCounter::AnimalsCaught, 2);
              if (frame == 20) KLBehaviour::PLAYER.As<Player>()->SetLevel(4);
              if (frame == 30) KLBehaviour::DATAMANAGER.As<DataManager>()->SetTutoStepOne(true);
            }),
            0)
      << (errors.empty() ? "" : errors.front());
  const auto report = Report();
  // Game time is compared with a tolerance because it is a sum of fractional steps; the frame
  // count below is exact.
  EXPECT_NEAR(report["gameSeconds"].get<double>(), 1.0, 1e-4);
  EXPECT_EQ(report["frames"], 60);
  EXPECT_EQ(report["scene"], "Yard");
  EXPECT_EQ(report["cash"], DataManager::DEFAULT_CURRENCY) << "a fresh save's cash";
  EXPECT_EQ(report["keeperLevel"], 4);
  EXPECT_EQ(report["animalsCaught"], 2);
  for (const char* untouched : {"zonesBought", "pensBought", "animalsSold", "cashCollected", "upgradesBought",
                                "jeepRides", "collectionAnimals"})
    EXPECT_EQ(report[untouched], 0) << untouched;
  EXPECT_EQ(report["tutorialSteps"], 1);
  EXPECT_EQ(report["scenesVisited"], std::vector<std::string>{"Yard"});
  EXPECT_EQ(report["adsShown"], 0);
  EXPECT_EQ(report["errors"], 0);
}

// The values are put straight into the preference store, since this scene has no object that would
// load them. Steps one, four and six are set and the report says 3, so it counts finished steps
// and does not give the highest one.
TEST_F(ProgramTest, SceneWithoutASaveStoreStillReportsTheSave) {
  auto& store = engine::PreferenceStore::Current();
  store.SetInt("CURRENCY1", 990);
  store.SetInt("PLAYER_LEVEL1", 2);
  store.SetInt("TUTORIAL_STEP_ONE1", 1);
  store.SetInt("TUTORIAL_STEP_FOUR1", 1);
  store.SetInt("TUTORIAL_STEP_SIX1", 1);
  options.scene = "Shed";
  options.seconds = 0.1;
  ASSERT_EQ(StartAndRun(), 0);
  const auto report = Report();
  EXPECT_EQ(report["cash"], 990);
  EXPECT_EQ(report["keeperLevel"], 2);
  EXPECT_EQ(report["tutorialSteps"], 3);
}

// The starting scene and three loads make four entries, with repeats kept in order. The logged
// error is counted but does not fail the run, which still exits with 0.
TEST_F(ProgramTest, ReportFollowsSceneLoadsAndCountsErrors) {
  options.seconds = 0.5;
  ASSERT_EQ(StartAndRun([](long frame) {
              if (frame == 5) engine::SceneManager::LoadScene("Shed");
              if (frame == 6) engine::Debug::LogError("a test's error line");
              if (frame == 7) engine::SceneManager::LoadScene("Yard");
              if (frame == 8) engine::SceneManager::LoadScene("Shed");
            }),
            0);
  const auto report = Report();
  EXPECT_EQ(report["scene"], "Shed");
  EXPECT_EQ(report["scenesVisited"], (std::vector<std::string>{"Yard", "Shed", "Yard", "Shed"}));
  EXPECT_EQ(report["errors"], 1);
}

// The fixture is already a test class, so the parameter comes in through the interface rather than
// through TestWithParam.
class InterruptedProgram : public ProgramTest, public ::testing::WithParamInterface<int> {};

// No seconds are set, so the signal alone ends the run. It is raised just before frame 25, and
// that frame is still played and counted, which is why the report says 25 and not 24.
TEST_P(InterruptedProgram, StillWritesTheReport) {
  ASSERT_EQ(StartAndRun([](long frame) {
              if (frame == 25) std::raise(GetParam());
            }),
            0);
  EXPECT_EQ(Report()["frames"], 25);
  EXPECT_EQ(Report()["scene"], "Yard");
}

// The suffix is the signal's short name, for example INT for SIGINT.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedProgram, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The program's first line holds the signals; one that comes while the game is still being set
// up ends the run before its first frame, and the report still says so.
TEST_F(ProgramTest, ASignalDuringStartUpStillWritesTheReport) {
  // Must be in place before the raise, or SIGHUP's default action would kill the test process. The
  // named object keeps the signals held until the test ends.
  const engine::InterruptScope fromTheFirstLine;
  std::raise(SIGHUP);
  // Start itself still succeeds; the waiting signal takes effect in Run, before a frame is played.
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(Report()["frames"], 0);
  EXPECT_EQ(Report()["scene"], "Yard");
}

// The report's folder passes the check in Start and is spoilt only during the run, so the failure
// comes from the final write and has a different exit code from a refused option.
TEST_F(ProgramTest, ReportFolderGoneAtTheEndFailsTheRunButKeepsTheSave) {
  options.seconds = 0.5;
  options.report = reportDir.Path() / "sub" / "run.json";
  // The folder has to exist by the time Start checks it, otherwise the run would be refused before
  // reaching frame 10.
  std::filesystem::create_directory(reportDir.Path() / "sub");
  const int code = StartAndRun([this](long frame) {
    if (frame != 10) return;
    KLBehaviour::PLAYER.As<Player>()->SetLevel(6);
    std::filesystem::remove_all(reportDir.Path() / "sub");
    // With a plain file in the folder's place, the write fails even for code that would create
    // missing folders.
    std::ofstream(reportDir.Path() / "sub") << "a file now";
  });
  EXPECT_EQ(code, kStartFailedExitCode);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("run.json"), std::string::npos) << errors.back();

  // Closing the store first means the level is read back from disk and not from memory. The
  // fallback of -1 cannot be mistaken for the saved 6.
  engine::PreferenceStore::CloseCurrent();
  const engine::PreferenceStore saved(dataDir);
  EXPECT_EQ(saved.GetInt("PLAYER_LEVEL1", -1), 6);
}

// One refused option. The setter is a plain function pointer, so the lambdas in the table cannot
// capture and get the folder as an argument.
struct RefusedStartCase {
  const char* name;
  // Sets the option under test; `dir` is a fresh folder holding a file "taken", a folder
  // "sub", a FIFO "pipe" and a symbolic link "link" to "taken".
  void (*set)(Options& options, const std::filesystem::path& dir);
  // Both must appear in the one error line.
  const char* option;
  const char* problem;
};

class RefusedStart : public ProgramTest, public ::testing::WithParamInterface<RefusedStartCase> {};

// Refused before the save store opens: no save folder is made, no launch counted, the game is not
// set up, and the files named are left as they were.
TEST_P(RefusedStart, TouchesNothing) {
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "taken") << "x";
  std::filesystem::create_directory(dir.Path() / "sub");
  ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("taken", dir.Path() / "link");
  // Drops the fixture's report path, leaving the option set by the row as the one that can be
  // refused.
  options.report.reset();
  GetParam().set(options, dir.Path());
  EXPECT_EQ(Start(), kUsageExitCode);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().option), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().problem), std::string::npos) << errors[0];
  EXPECT_EQ(KLManager::Instance(), nullptr) << "the game was not set up";
  EXPECT_FALSE(std::filesystem::exists(dataDir)) << "the save folder was made";
  // The four entries made above and no more: a probe file left by the path check would make five.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
  EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "pipe"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "sub"));
}

INSTANTIATE_TEST_SUITE_P(
    Options, RefusedStart,
    ::testing::Values(
        RefusedStartCase{"ReportInAMissingFolder",
                         [](Options& o, const std::filesystem::path& d) { o.report = d / "nowhere" / "run.json"; },
                         "--report", "does not exist"},
        RefusedStartCase{"ReportOnAFifo", [](Options& o, const std::filesystem::path& d) { o.report = d / "pipe"; },
                         "--report", "FIFO"},
        RefusedStartCase{"ReportOnALink", [](Options& o, const std::filesystem::path& d) { o.report = d / "link"; },
                         "--report", "symbolic link"},
        RefusedStartCase{"ReportOnADevice", [](Options& o, const std::filesystem::path&) { o.report = "/dev/null"; },
                         "--report", "device"},
        RefusedStartCase{"ReportOnAFolder", [](Options& o, const std::filesystem::path& d) { o.report = d / "sub"; },
                         "--report", "is a folder"},
        RefusedStartCase{"ScreenshotInAMissingFolder",
                         [](Options& o, const std::filesystem::path& d) {
                           // A screenshot needs a window and a run length. Without these two lines
                           // the row would not describe a valid request, and the path would not be
                           // its only problem.
                           o.headless = false;
                           o.seconds = 1.0;
                           o.screenshot = d / "nowhere" / "shot.png";
                         },
                         "--screenshot", "does not exist"},
        RefusedStartCase{"ScreenshotOnALink",
                         [](Options& o, const std::filesystem::path& d) {
                           o.headless = false;
                           o.seconds = 1.0;
                           o.screenshot = d / "link";
                         },
                         "--screenshot", "symbolic link"},
        RefusedStartCase{"UnknownScene", [](Options& o, const std::filesystem::path&) { o.scene = "Attic"; },
                         "Attic", "Yard, Shed"},
        RefusedStartCase{"DataDirIsAFile",
                         [](Options& o, const std::filesystem::path& d) { o.dataDir = d / "taken"; }, "--data-dir",
                         "not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sample name and whether the fixture's configuration lists it.
struct SampleCase {
  const char* name;
  const char* sample;
  bool accepted;
};

class AbSampleOption : public ProgramTest, public ::testing::WithParamInterface<SampleCase> {};

// Follows both outcomes through to the save: an accepted sample is found under its key, a refused
// one leaves no key at all. The match is case-sensitive, so "control" is refused although
// "Control" is listed.
TEST_P(AbSampleOption, IsStoredOnlyWhenTheConfigurationListsIt) {
  options.abSample = GetParam().sample;
  options.seconds = 0.1;
  const int code = StartAndRun();
  engine::PreferenceStore::CloseCurrent();
  const engine::PreferenceStore saved(dataDir);
  if (GetParam().accepted) {
    EXPECT_EQ(code, 0);
    EXPECT_EQ(saved.GetString(ABTestingManager::SAMPLE_KEY), GetParam().sample);
  } else {
    EXPECT_EQ(code, kUsageExitCode);
    EXPECT_FALSE(saved.HasKey(ABTestingManager::SAMPLE_KEY));
    ASSERT_EQ(errors.size(), 1u);
    // The one error line has to help the user: it repeats the rejected name, says which file lists
    // the samples and gives the names that would work.
    for (const char* named : {GetParam().sample, "publisher.json", "Control", "ReduceOfThreeEnclosurePerZone"})
      EXPECT_NE(errors[0].find(named), std::string::npos) << errors[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AbSampleOption,
    ::testing::Values(SampleCase{"Control", "Control", true},
                      SampleCase{"ReducedPens", "ReduceOfThreeEnclosurePerZone", true},
                      SampleCase{"WrongCase", "control", false}, SampleCase{"Unknown", "Bigger", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Looks during the first frame, so the sample must already be in force when play begins, not
// merely saved by the end.
TEST_F(ProgramTest, ChosenSampleIsWhatTheGameSees) {
  options.abSample = "ReduceOfThreeEnclosurePerZone";
  options.seconds = 0.1;
  ASSERT_EQ(StartAndRun([](long frame) {
              if (frame == 1) {
                EXPECT_EQ(KLBehaviour::DATAMANAGER.As<DataManager>()->GetSavedMap(),
                          DataManager::REDUCED_SAMPLE_FIRST_MAP);
              }
            }),
            0);
}

}  // namespace
