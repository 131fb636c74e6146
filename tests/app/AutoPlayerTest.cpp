/*
 * Lets the scripted player run the first scene for four minutes of game time, then checks the
 * outcome from three sides that must agree: the analytics log on disk, the run statistics and the
 * game's own cash. The player is stepped just before each engine frame. The log is read afresh
 * from the file by each count, so the checks come after the loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "AutoPlayer.hpp"
#include "ShippedScenePlay.hpp"
#include "core/Game.hpp"
#include "core/RunStatistics.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "publisher/AnalyticsManager.hpp"

namespace {

/// The shipped game from a fresh install, left to the scripted player.
class AutoPlayerRun : public testing_support::ShippedScenePlay {
protected:
  // Reads one JSON object per line; a line that does not parse throws and so fails the test.
  // `cashChange` is added to, not reset, so the caller starts it at zero: a source of 50 and
  // another flow of 20 give +30.
  static int Count(const std::string& name, std::int64_t* cashChange = nullptr) {
    int found = 0;
    std::ifstream in(menagerie::AnalyticsManager::File());
    for (std::string line; std::getline(in, line);) {
      const auto event = nlohmann::json::parse(line);
      if (event.value("event", "") != name) continue;
      ++found;
      if (cashChange) {
        const std::int64_t amount = event.value("amount", 0);
        *cashChange += event.value("flow", "") == "source" ? amount : -amount;
      }
    }
    return found;
  }
};

}  // namespace

TEST_F(AutoPlayerRun, FourMinutesOfPlayCatchPenSellAndCashIn) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0)) << (errors.empty() ? "" : errors.front());
  menagerie::AutoPlayer player;
  menagerie::Game* game = nullptr;
  int cashAtStart = 0;
  // A slow phone's frame rate: the game must play as well at 30 frames a second.
  constexpr float kFrame = 1.0f / 30.0f;
  for (int frame = 0; frame < 30 * 240; ++frame) {
    player(kFrame);
    engine::Application::Advance(kFrame, kFrame);
    // The cash is noted only on the first frame that finds the game, so later income cannot move
    // the starting point.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (game) break;
      if ((game = root->GetComponentInChildren<menagerie::Game>())) cashAtStart = game->Currency();
    }
  }
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->state(), menagerie::Game::States::Playing) << "the scripted player pressed play";
  EXPECT_GE(Count("catch"), 3);
  EXPECT_GE(Count("release"), 3);
  EXPECT_GE(Count("payment"), 1);
  const auto& run = menagerie::RunStatistics::Current();
  EXPECT_EQ(run.Get(menagerie::RunCounter::AnimalsCaught), Count("catch")) << "the run report counts what the log shows";
  EXPECT_EQ(run.Get(menagerie::RunCounter::AnimalsSold), Count("payment"));
  std::int64_t logged = 0;
  Count("resource", &logged);
  EXPECT_GT(game->Currency(), cashAtStart) << "sales were cashed in";
  // Going from 40 to 100 in cash, for example, needs logged flows that net exactly 60.
  EXPECT_EQ(logged, game->Currency() - cashAtStart) << "the log alone accounts for the cash";
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}
