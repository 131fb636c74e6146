/*
 * Exercises the publisher root and its services over the life of an installation: launches, scene
 * changes, analytics output, stored choices and the configuration file. Relaunch stands for
 * closing and reopening the game, so a value that survives it must have been saved in the data
 * folder. Analytics are checked by reading the written file back, and configuration errors through
 * the messages the fixture collects in errors.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/DataFolder.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/GameFixture.hpp"
#include "publisher/AnalyticsManager.hpp"

using namespace menagerie;
using engine::Application;
using engine::PreferenceStore;

namespace {

class KLManagerTest : public testing_support::GameTest {
protected:
  /// A later launch of the game on the same installation: everything but the data folder is new.
  KLManager& Relaunch(const PublisherConfig& config = {}) {
    // Values from the earlier launch can now come only from what was saved. References taken from
    // the previous publisher must not be used after this call.
    Application::Reset();
    PreferenceStore::CloseCurrent();
    return CreatePublisher(config);
  }
  static std::vector<nlohmann::json> AnalyticsLines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(AnalyticsManager::File());
    // Each line has to be a complete JSON document; parse throws on a broken one, which fails the
    // calling test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
};

}  // namespace

TEST_F(KLManagerTest, OnlyTheFirstLaunchOfAnInstallationIsTheFirst) {
  EXPECT_TRUE(CreatePublisher().IsFirstTimeAppLaunched());
  KLManager& second = Relaunch();
  EXPECT_FALSE(second.IsFirstTimeAppLaunched());
  // The count is stored as well: 1 from the first launch and 1 from this one.
  EXPECT_EQ(second.launchCount(), 2);
}

TEST_F(KLManagerTest, RootSurvivesSceneChangesAndASecondOneRemovesItself) {
  KLManager& root = CreatePublisher();
  engine::Scene& first = engine::Scene::Active();
  // The new scene exists before the old one is unloaded, so the root has to outlive the scene it
  // was created in.
  engine::Scene::Create("NextMap");
  engine::Scene::Unload(first);
  EXPECT_EQ(KLManager::Instance(), &root);
  auto& duplicate = engine::GameObject::Create("Duplicate").AddComponent<KLManager>();
  // A Ref tests false once its object is gone, whereas the plain reference would dangle after the
  // removal.
  engine::Ref<KLManager> duplicateRef = &duplicate;
  // One frame gives the duplicate's removal time to take effect.
  Application::Step(0.02f);
  EXPECT_FALSE(duplicateRef);
  EXPECT_EQ(KLManager::Instance(), &root);
  EXPECT_EQ(root.launchCount(), 1) << "the removed duplicate is no launch";
}

TEST_F(KLManagerTest, LevelEventsAreJsonLinesAndOnlyOneLevelIsOpenAtATime) {
  KLManager& publisher = CreatePublisher();
  publisher.OnGameFinished(true, 0);  // nothing open: ignored
  publisher.OnGameStarted(3);
  publisher.OnGameStarted(4);  // already open: ignored
  Application::Advance(2.0f, 0.02f);
  publisher.OnGameFinished(true, 0);
  publisher.OnGameFinished(false, 0);
  publisher.OnGameStarted(4);

  const auto lines = AnalyticsLines();
  // Of the six calls three are written: the start of 3, its end and the start of 4. The other
  // three found no level open, or one already open.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_start");
  EXPECT_EQ(lines[0]["level"], 3);
  EXPECT_EQ(lines[1]["event"], "level_end");
  EXPECT_EQ(lines[1]["level"], 3);
  EXPECT_EQ(lines[1]["complete"], true);
  EXPECT_EQ(lines[1]["score"], 0);
  // The 2 seconds are a sum of frames of 0.02 s, which is not an exact binary fraction, hence the
  // tolerance.
  EXPECT_NEAR(lines[1]["levelSeconds"].get<double>(), 2.0, 1e-6);
  EXPECT_EQ(lines[2]["level"], 4);
  // Counts the accepted starts, levels 3 and 4, although 4 has not ended.
  EXPECT_EQ(publisher.gameCount(), 2);
  EXPECT_TRUE(publisher.isLevelOpen());
}

// Frame lengths here are exact binary fractions, so window sums carry no rounding.
TEST_F(KLManagerTest, FpsIsZeroUntilMeasuredThenFramesOverRealSeconds) {
  AnalyticsManager& analytics = CreatePublisher().analyticsManager();
  EXPECT_EQ(analytics.GetFps(), 0.0f);
  // 16 frames in half a second do not complete a measurement, so the value stays 0. The next 16
  // make 32 frames in 1 s, and the slower second after that gives 16.
  Application::Advance(0.5f, 1.0f / 32.0f);
  EXPECT_EQ(analytics.GetFps(), 0.0f);
  Application::Advance(0.5f, 1.0f / 32.0f);
  EXPECT_EQ(analytics.GetFps(), 32.0f);
  Application::Advance(1.0f, 1.0f / 16.0f);
  EXPECT_EQ(analytics.GetFps(), 16.0f);
}

TEST_F(KLManagerTest, FpsRoundsHalvesToEven) {
  // Both cases are needed: rounding halves up would give 3 and 4, rounding them down 2 and 3, and
  // only rounding to even gives 2 and 4.
  struct Case { int shortFrames; float lastFrame; float fps; };
  // Short frames of 1/8 s, then one long frame that closes a 2-second window: 5 frames give 2.5
  // (to 2), 7 frames give 3.5 (to 4).
  for (const Case& c : {Case{4, 1.5f, 2.0f}, Case{6, 1.25f, 4.0f}}) {
    // Made without a publisher, so the frames counted are exactly those passed in below.
    AnalyticsManager analytics;
    for (int i = 0; i < c.shortFrames; ++i) analytics.CountFrame(0.125f);
    analytics.CountFrame(c.lastFrame);
    EXPECT_EQ(analytics.GetFps(), c.fps) << c.shortFrames + 1 << " frames";
  }
}

TEST_F(KLManagerTest, AbSampleIsDrawnOnceAndKeptForTheInstallation) {
  PublisherConfig config;
  config.abSamples = {"Control", "ReduceOfThreeEnclosurePerZone"};
  engine::Random::InitState(7);
  // Copied into a string, because the manager that owns it belongs to a launch that Relaunch ends.
  const std::string drawn = CreatePublisher(config).abTestingManager().sample();
  EXPECT_EQ(PreferenceStore::Current().GetString(ABTestingManager::SAMPLE_KEY), drawn);
  // A sample drawn anew at each launch would have to come out the same for all four seeds to go
  // unnoticed.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    engine::Random::InitState(seed);
    ABTestingManager& ab = Relaunch(config).abTestingManager();
    EXPECT_TRUE(ab.IsPlayerSample(drawn)) << "seed " << seed;
  }
}

TEST_F(KLManagerTest, AbSampleOverrideIsStoredAndReplacesCachedAnswers) {
  ABTestingManager& ab = CreatePublisher().abTestingManager();
  ab.SetSample("Control");
  // Asks for the name while the answer is still no, so that a remembered answer exists which the
  // next SetSample has to discard.
  EXPECT_FALSE(ab.IsPlayerSample("ReduceOfThreeEnclosurePerZone"));
  ab.SetSample("ReduceOfThreeEnclosurePerZone");
  EXPECT_TRUE(ab.IsPlayerSample("ReduceOfThreeEnclosurePerZone"));
  // This launch gets no override, so the name can only come from the store.
  EXPECT_TRUE(Relaunch().abTestingManager().IsPlayerSample("ReduceOfThreeEnclosurePerZone"));
}

TEST_F(KLManagerTest, SettingsAreStoredAndOnByDefault) {
  SettingManager& settings = CreatePublisher().settingManager();
  EXPECT_TRUE(settings.soundEffectsOn() && settings.musicOn() && settings.vibrationOn());
  settings.SetMusicOn(false);
  settings.SetVibrationOn(false);
  EXPECT_EQ(engine::AudioSystem::Instance().musicVolume(), 0.0f);
  SettingManager& later = Relaunch().settingManager();
  // Sound was not changed before the relaunch and keeps its default, while the two changed toggles
  // come back off.
  EXPECT_TRUE(later.soundEffectsOn());
  EXPECT_FALSE(later.musicOn());
  EXPECT_FALSE(later.vibrationOn());
  EXPECT_EQ(engine::AudioSystem::Instance().musicVolume(), 0.0f) << "the stored toggle applies at launch";
  later.SetMusicOn(true);
  EXPECT_EQ(engine::AudioSystem::Instance().musicVolume(), 1.0f);
  int opened = 0;
  later.shown().AddListener([&opened] { ++opened; });
  later.Show();
  EXPECT_TRUE(later.isShown());
  EXPECT_EQ(opened, 1);
}

TEST_F(KLManagerTest, NoConnectionOverlayFollowsTheNetworkCheck) {
  NoInternetManager& network = CreatePublisher().noInternetManager();
  bool online = false;
  // The probe captures the variable by reference, so changing online alters the next check without
  // a new probe.
  network.SetProbe([&online] { return online; });
  network.CheckInternet();
  EXPECT_TRUE(network.isOverlayShown());
  online = true;
  network.CheckInternet();
  EXPECT_FALSE(network.isOverlayShown());
  // An empty probe brings back the check of the machine's own network interfaces. The result
  // depends on where the test runs, so it is compared with that check and not with a fixed value.
  network.SetProbe({});
  network.CheckInternet();
  EXPECT_EQ(network.isOverlayShown(), !NoInternetManager::AnyNetworkInterfaceUp());
}

TEST_F(KLManagerTest, ShippedConfigurationReadsCleanly) {
  const PublisherConfig config = PublisherConfig::Load(PublisherConfig::DefaultFile());
  // The message is evaluated only on failure, so front is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::ifstream file(PublisherConfig::DefaultFile());
  // The expected interval is read from the shipped file itself, so tuning that value does not
  // break the test.
  EXPECT_FLOAT_EQ(config.interstitialIntervalSeconds,
                  nlohmann::json::parse(file).at("interstitialIntervalSeconds").get<float>());
  EXPECT_EQ(config.ClipFor("Lose"), "LoseSting");
  EXPECT_EQ(config.ClipFor("Click"), "Click") << "an effect not listed plays the clip of its name";
}

TEST_F(KLManagerTest, BadConfigurationNamesFileAndKeyAndKeepsDefaults) {
  struct Case { const char* name; const char* text; const char* expectedInError; };
  // Each text holds one fault and must yield one error. The limits are 0 and 86400 seconds, so
  // 86401 fails by one.
  const Case cases[] = {
      {"wrong kind", R"({"interstitialEnabled": "yes", "interstitialIntervalSeconds": 7})",
       "/interstitialEnabled: expected a boolean"},
      {"negative interval", R"({"interstitialIntervalSeconds": -1})", "/interstitialIntervalSeconds: expected"},
      // Finite as a double, infinite once made the float the services count down with.
      {"countdown beyond a float", R"({"adCountdownSeconds": 1e300})",
       "/adCountdownSeconds: expected a number of seconds from 0 to 86400"},
      {"interval beyond a day", R"({"interstitialIntervalSeconds": 86401})", "/interstitialIntervalSeconds: expected"},
      {"unknown key", R"({"interstitialInterval": 5})", "/interstitialInterval: expected no such key"},
      {"samples not names", R"({"abSamples": ["A", 3]})", "/abSamples: expected an array of non-empty names"},
      {"effect clip not a name", R"({"effectClips": {"Win": ""}})", "/effectClips: expected an object of effect"},
      {"malformed", R"({"interstitialEnabled": tru)", "malformed JSON"},
      {"finite only as a double", R"({"adCountdownSeconds": 1e300})", "/adCountdownSeconds: expected"},
      {"beyond a day", R"({"interstitialIntervalSeconds": 86401})", "/interstitialIntervalSeconds: expected"},
  };
  std::filesystem::create_directories(dataDir);
  const auto file = dataDir / "publisher.json";
  for (const Case& c : cases) {
    errors.clear();
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before Load reads it. Opening it also empties what the previous case wrote.
    std::ofstream(file) << c.text;
    const PublisherConfig config = PublisherConfig::Load(file);
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expectedInError), std::string::npos) << errors[0];
    EXPECT_TRUE(config.interstitialEnabled) << c.name;
    // Only the upper limit is checked, because the first case also carries a valid interval of 7.
    EXPECT_LE(config.interstitialIntervalSeconds, 86400.0f) << c.name;
    EXPECT_FLOAT_EQ(config.adCountdownSeconds, 5.0f) << c.name;
    // The defaults hold two samples and a clip for Win, and a rejected value must leave them
    // whole.
    EXPECT_EQ(config.abSamples.size(), 2u) << c.name;
    EXPECT_EQ(config.ClipFor("Win"), "WinJingle") << c.name;
  }
  errors.clear();
  PublisherConfig::Load(dataDir / "missing.json");
  // A file that does not exist is reported once too.
  EXPECT_EQ(errors.size(), 1u);
}

// A copied game carries its own Src/: the root reads the configuration there, not in the tree
// the game was built from.
TEST_F(KLManagerTest, ConfigurationComesFromTheDataFolderFoundAtRunTime) {
  const std::filesystem::path copy = dataDir / "Src";
  std::filesystem::create_directories(copy / "Config");
  std::ofstream(copy / "Config" / "publisher.json") << R"({"interstitialIntervalSeconds": 7, "abSamples": ["Copy"]})";
  // The folder must be set before the manager is created, since the manager reads its
  // configuration as it is added.
  engine::DataFolder::SetRoot(copy);
  auto& manager = engine::GameObject::Create("KLManager").AddComponent<KLManager>();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FLOAT_EQ(manager.config().interstitialIntervalSeconds, 7.0f);
  // The list in the file replaces the two default samples and is not appended to them.
  EXPECT_EQ(manager.config().abSamples, std::vector<std::string>{"Copy"});
  EXPECT_EQ(PublisherConfig::DefaultFile(), copy / "Config" / "publisher.json");
}

TEST_F(KLManagerTest, ConfigFileOutsideTheDataFolderIsRefused) {
  auto& object = engine::GameObject::Create("KLManager");
  // The object is inactive while the component is added, so the manager does not start before
  // configFile is set. Activating it below starts the manager with that path.
  object.SetActive(false);
  auto& manager = object.AddComponent<KLManager>();
  manager.configFile = "../../etc/publisher.json";
  object.SetActive(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("expected a path inside the game data folder"), std::string::npos) << errors[0];
}
