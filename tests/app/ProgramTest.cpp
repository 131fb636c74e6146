#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Program.hpp"
#include "core/DataManager.hpp"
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
  void SetUp() override {
    GameTest::SetUp();
    RegisterPlayerComponents();
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = 3;
    options.report = reportDir.Path() / "run.json";
    resourceRoot = engine::Resources::root();
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Resources::SetRoot(resourceRoot);
  }

  int Start() { return program.Start(options, std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "app" / "Report"); }

  // Starts, runs with `onFrame` called before each frame (counted from 1), and returns the exit code.
  int StartAndRun(std::function<void(long frame)> onFrame = {}) {
    if (const int code = Start(); code != 0) return code;
    program.runner().SetFrameHook([this, onFrame](float) {
      if (onFrame) onFrame(program.runner().frames() + 1);
    });
    return program.Run();
  }

  nlohmann::json Report() const {
    std::ifstream in(*options.report);
    return nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }

  testing_support::TempDir reportDir;
  std::filesystem::path resourceRoot;
  Options options;
  Program program;
};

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

class InterruptedProgram : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedProgram, StillWritesTheReport) {
  ASSERT_EQ(StartAndRun([](long frame) {
              if (frame == 25) std::raise(GetParam());
            }),
            0);
  EXPECT_EQ(Report()["frames"], 25);
  EXPECT_EQ(Report()["scene"], "Yard");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedProgram, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

TEST_F(ProgramTest, ReportFolderGoneAtTheEndFailsTheRunButKeepsTheSave) {
  options.seconds = 0.5;
  options.report = reportDir.Path() / "sub" / "run.json";
  std::filesystem::create_directory(reportDir.Path() / "sub");
  const int code = StartAndRun([this](long frame) {
    if (frame != 10) return;
    KLBehaviour::PLAYER.As<Player>()->SetLevel(6);
    std::filesystem::remove_all(reportDir.Path() / "sub");
    std::ofstream(reportDir.Path() / "sub") << "a file now";
  });
  EXPECT_EQ(code, kStartFailedExitCode);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("run.json"), std::string::npos) << errors.back();

  engine::PreferenceStore::CloseCurrent();
  const engine::PreferenceStore saved(dataDir);
  EXPECT_EQ(saved.GetInt("PLAYER_LEVEL1", -1), 6);
}

TEST_F(ProgramTest, UnwritableReportIsRefusedBeforeTheGameStarts) {
  options.report = reportDir.Path() / "nowhere" / "run.json";
  EXPECT_EQ(Start(), kUsageExitCode);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("--report"), std::string::npos) << errors[0];
  EXPECT_EQ(KLManager::Instance(), nullptr) << "the game was not set up";
}

struct SampleCase {
  const char* name;
  const char* sample;
  bool accepted;
};

class AbSampleOption : public ProgramTest, public ::testing::WithParamInterface<SampleCase> {};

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
