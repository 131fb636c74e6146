#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "AutoPlayer.hpp"
#include "ShippedScenePlay.hpp"
#include "animals/AnimalCollection.hpp"
#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/RunStatistics.hpp"
#include "economy/PaymentZone.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UpgradeType.hpp"
#include "world/DoorTransi.hpp"
#include "world/MapTransi.hpp"
#include "zoo/Enclosure.hpp"

namespace {

using menagerie::RunCounter;

/// What a player would find again after a restart: the park as bought, the save's progress and
/// the scene played in.
struct ParkState {
  std::string scene;
  int cash = 0;
  int level = 0;
  int tutorialSteps = 0;
  std::set<std::string> zonesOnSale;
  int pens = 0;
  std::map<std::string, int> upgradeLevels;
  std::set<std::string> collected;

  bool operator==(const ParkState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ParkState& s) {
  out << s.scene << ": cash " << s.cash << ", level " << s.level << ", tutorial " << s.tutorialSteps << ", pens "
      << s.pens << ", zones on sale";
  for (const auto& zone : s.zonesOnSale) out << ' ' << zone;
  out << ", upgrades";
  for (const auto& [name, level] : s.upgradeLevels) out << ' ' << name << '=' << level;
  out << ", collected";
  for (const auto& id : s.collected) out << ' ' << id;
  return out;
}

/// The shipped game from a fresh install in the default sample, played by the scripted player
/// at a slow phone's 30 frames a second.
class EndToEndPlay : public testing_support::ShippedScenePlay {
protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  static constexpr std::uint64_t kSeed = 20261224;

  void StartFresh() {
    engine::Random::InitState(kSeed);
    engine::PreferenceStore::Current().SetString("KL_AB_SAMPLE", "Control");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0)) << (errors.empty() ? "" : errors.front());
  }

  /// Plays until `seconds` of game time have gone by or `done` says so; false on timing out.
  template <class Done>
  bool PlayUntil(float seconds, Done done) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      player(kFrame);
      engine::Application::Advance(kFrame, kFrame);
      playedSeconds += kFrame;
      if (done()) return true;
    }
    return false;
  }
  void Play(float seconds) {
    PlayUntil(seconds, [] { return false; });
  }

  template <class T>
  static std::vector<T*> All(bool inactiveToo = false) {
    std::vector<T*> found;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (T* c : root->GetComponentsInChildren<T>(inactiveToo)) found.push_back(c);
    return found;
  }

  static ParkState State() {
    ParkState s;
    s.scene = engine::SceneManager::GetActiveScene().name();
    const auto games = All<menagerie::Game>();
    if (!games.empty()) s.cash = games.front()->Currency();
    if (const auto players = All<menagerie::Player>(); !players.empty()) s.level = players.front()->level();
    if (const auto* data = menagerie::KLBehaviour::DATAMANAGER.As<menagerie::DataManager>())
      for (bool done : {data->GetTutoStepOne(), data->GetTutoStepTwo(), data->GetTutoStepThree(),
                        data->GetTutoStepFour(), data->GetTutoStepFive(), data->GetTutoStepSix()})
        s.tutorialSteps += done ? 1 : 0;
    for (const auto* zone : All<menagerie::PaymentZone>()) s.zonesOnSale.insert(zone->uniqueId);
    s.pens = static_cast<int>(All<menagerie::Enclosure>().size());
    if (const auto* menu = games.empty() ? nullptr : menagerie::MenuUpgrade::Of(games.front()))
      for (const auto& slot : menu->slots)
        if (slot) s.upgradeLevels[menagerie::UpgradeName(slot->upgradeType)] = slot->currentUpgradeLevel;
    for (const auto* animal : All<menagerie::AnimalCollection>(true))
      if (animal->isCaught()) s.collected.insert(animal->uniqueId);
    return s;
  }

  /// A new session on the same save: the engine torn down and the first scene opened, which
  /// brings back the map played last; a few seconds for the park to grow in.
  ParkState Restart() {
    engine::Application::Reset();
    menagerie::RegisterUiGameComponents();
    menagerie::RegisterWorldComponents();
    EXPECT_TRUE(engine::SceneManager::LoadScene(0)) << (errors.empty() ? "" : errors.front());
    for (int frame = 0; frame < 90; ++frame) engine::Application::Advance(kFrame, kFrame);
    return State();
  }

  menagerie::AutoPlayer player;
  float playedSeconds = 0.0f;
};

TEST_F(EndToEndPlay, TheFirstTenMinutesTeachTheGameAndATripToTheHubKeepsThePark) {
  StartFresh();
  const auto& run = menagerie::RunStatistics::Current();
  const bool taught = PlayUntil(600.0f, [&] { return State().tutorialSteps == 6 && run.Get(RunCounter::PensBought) >= 2; });
  ASSERT_TRUE(taught) << "after " << playedSeconds << " s: " << State() << "; pens bought "
                      << run.Get(RunCounter::PensBought);
  // Let any purchase or advertisement under way finish before the state is taken.
  Play(20.0f);
  for (int frame = 0; frame < 30 * 60 && menagerie::KLManager::Instance()->adsManager().IsInterstitialOrRewardedVisible(); ++frame)
    player(kFrame), engine::Application::Advance(kFrame, kFrame);
  const ParkState before = State();

  // Through the door to the hub and, the next plot still locked, straight back.
  const auto doors = All<menagerie::DoorTransi>();
  ASSERT_FALSE(doors.empty());
  keeper = All<menagerie::Player>().front();
  ReleaseKeys();
  ASSERT_TRUE(WalkTo([&] { return doors.front()->transform().position(); }, 0.3f, 90.0f) ||
              engine::SceneManager::GetActiveScene().name() == "TransiZone");
  for (int frame = 0; frame < 30 * 10 && All<menagerie::MapTransi>().empty(); ++frame) Frame();
  ASSERT_FALSE(All<menagerie::MapTransi>().empty()) << "the door leads to the hub";
  const bool back = PlayUntil(60.0f, [&] { return !All<menagerie::Game>().empty(); });
  ASSERT_TRUE(back) << "the scripted player goes from the hub to the open plot";
  for (int frame = 0; frame < 90; ++frame) engine::Application::Advance(kFrame, kFrame);
  ParkState after = State();
  // Bills picked up on the way to the door and the pile's cash-in still running add to the cash.
  EXPECT_GE(after.cash, before.cash);
  after.cash = before.cash;
  EXPECT_EQ(after, before);
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

// An hour of play, once: the milestones of the hour, then a restart from the save it left.
TEST_F(EndToEndPlay, AnHourReachesTheSecondMapAndARestartRestoresIt) {
#ifdef MENAGERIE_SANITIZED_BUILD
  GTEST_SKIP() << "an hour of play is checked in the release build only";
#endif
  StartFresh();
  const std::clock_t cpuStart = std::clock();
  std::vector<std::string> scenes;
  const int token = engine::SceneManager::sceneLoaded().AddListener(
      [&](engine::Scene& scene) { scenes.push_back(scene.name()); });
  const auto& run = menagerie::RunStatistics::Current();
  const auto inPlotOneMap = [&] {
    // The hub visited, then a map other than the first, and a minute played there.
    return scenes.size() >= 2 && scenes[scenes.size() - 2] == "TransiZone" &&
           engine::SceneManager::GetActiveScene().buildIndex() == 1;
  };
  const bool arrived = PlayUntil(3600.0f, inPlotOneMap);
  const float arrivedAt = playedSeconds;
  Play(std::min(60.0f, 3600.0f - playedSeconds));
  engine::SceneManager::sceneLoaded().RemoveListener(token);
  std::printf("an hour of scripted play: %.0f game seconds in %.1f CPU seconds\n", playedSeconds,
              static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);

  const ParkState end = State();
  EXPECT_TRUE(arrived) << "scenes:" << testing::PrintToString(scenes) << "; " << end;
  EXPECT_LE(arrivedAt, 3600.0f);
  EXPECT_GE(end.level, 6);
  EXPECT_GE(run.Get(RunCounter::UpgradesBought), 4);
  EXPECT_GE(run.Get(RunCounter::JeepRides), 1);
  EXPECT_GE(run.Get(RunCounter::CollectionAnimals), 1);
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());

  const ParkState again = Restart();
  EXPECT_EQ(again, end);
  EXPECT_EQ(again.scene, end.scene) << "the map played last opens";
}

}  // namespace
