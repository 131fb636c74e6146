/*
 * Drives the shipped main scene with injected pointer presses and keys, and checks the menus, the
 * starting cash and a round trip in the jeep. The fixture has its own `Advance` and `Tap`, which
 * hide the shared ones and run the engine in steps of a sixtieth of a second. Each test loads the
 * first scene, lets it settle for half a second, and presses play through the home menu. Saved
 * progress has to be set before that load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "ShippedScenePlay.hpp"
#include "game/GameFixture.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "player/JeepController.hpp"
#include "player/Parking.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "player/ZoneEnterJeep.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

using menagerie::Game;

namespace {

/// The shipped main scene from a fresh data folder, driven by the pointer as a player drives it.
/// Unlike the shared play fixture's, its frames close no advertisement: these tests check when
/// none comes up.
class MainScenePlay : public testing_support::ShippedScenePlay {
protected:
  // Runs `seconds` of game time in steps of 1/60 s, so 0.1 s is about six frames.
  static void Advance(float seconds) { engine::Application::Advance(seconds, 1.0f / 60.0f); }

  /// A finger pressing and lifting on the centre of `button` as laid out on screen.
  static void Tap(const engine::Button& button) {
    // The layout is brought up to date first, or the press could land where the button used to be.
    engine::UiSystem::Layout();
    const glm::vec4 r = button.GetComponent<engine::RectTransform>()->screenRect();
    // The rectangle holds a corner in x and y and its size in z and w: (100, 200, 80, 40) has its
    // centre at (140, 220).
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    engine::Input::InjectPointer(centre, true);
    // Frames run between press and lift, so the engine sees them as two separate states of the
    // pointer.
    Advance(0.1f);
    engine::Input::InjectPointer(centre, false);
    Advance(0.1f);
  }
};

}  // namespace

// Goes from home to playing and back, checking at each stop that exactly one of the two menus is
// showing.
TEST_F(MainScenePlay, PlayOpensTheHudWithTheStartingCashAndBackReturnsHome) {
  ASSERT_EQ(engine::SceneManager::sceneNamesInBuildSettings().front(), "Meadow") << "the game opens the meadow";
  ASSERT_TRUE(engine::SceneManager::LoadScene(0)) << (errors.empty() ? "" : errors.front());
  Advance(0.5f);
  ASSERT_EQ(engine::Scene::Active().name(), "Meadow") << "a fresh install stays where it opened";
  Game& game = Only<Game>();
  auto& home = Only<menagerie::MenuHome>();
  auto& hud = Only<menagerie::MenuGame>();
  EXPECT_EQ(game.state(), Game::States::Home);
  EXPECT_TRUE(home.gameObject().activeInHierarchy());
  EXPECT_FALSE(hud.gameObject().activeInHierarchy());
  ASSERT_TRUE(game.map) << "the reset built the park";

  Tap(*home.bPlay);
  // Gives the change from the home menu to the HUD time to finish before either is checked.
  Advance(2.0f);
  EXPECT_EQ(game.state(), Game::States::Playing);
  EXPECT_FALSE(home.gameObject().activeInHierarchy());
  EXPECT_TRUE(hud.gameObject().activeInHierarchy());
  EXPECT_EQ(hud.tCurrency->text, "40");
  EXPECT_EQ(hud.tLevel->text, "0");

  Tap(*hud.bBack);
  EXPECT_EQ(game.state(), Game::States::Home) << "within the ad interval the back press shows no ad";
  EXPECT_TRUE(home.gameObject().activeInHierarchy());
  EXPECT_FALSE(hud.gameObject().activeInHierarchy());
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}

TEST_F(MainScenePlay, AtLevelThreeTheKeeperDrivesTheParkJeepOutAndBackAndGetsOutByTheJeepButton) {
  engine::PreferenceStore::Current().SetInt("PLAYER_LEVEL1", 3);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0)) << (errors.empty() ? "" : errors.front());
  Advance(0.5f);
  Tap(*Only<menagerie::MenuHome>().bPlay);
  Advance(2.0f);
  auto& hud = Only<menagerie::MenuGame>();
  auto& keeper = Only<menagerie::Player>();

  std::vector<menagerie::JeepController*> jeeps;
  // Inactive objects are searched too, because the super jeep is switched off at the start and
  // would be missed.
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    for (auto* jeep : root->GetComponentsInChildren<menagerie::JeepController>(true)) jeeps.push_back(jeep);
  ASSERT_EQ(jeeps.size(), 2u) << "the jeep and the super jeep";
  // With two jeeps, differing flags mean exactly one is the super jeep, which the choice of `jeep`
  // below relies on.
  EXPECT_NE(jeeps[0]->isJeep4K, jeeps[1]->isJeep4K);
  for (auto* jeep : jeeps) {
    SCOPED_TRACE(jeep->name());
    // The super jeep waits behind its payment zone; the ordinary one stands in its area.
    EXPECT_NE(jeep->gameObject().activeInHierarchy(), jeep->isJeep4K);
    if (jeep->isJeep4K) continue;
    ASSERT_TRUE(jeep->parking);
    EXPECT_EQ(jeep->parking->jeep.get(), jeep);
  }
  menagerie::JeepController& jeep = *(jeeps[0]->isJeep4K ? jeeps[1] : jeeps[0]);
  EXPECT_EQ(keeper.jeepController.get(), &jeep) << "the ordinary jeep is the keeper's at start";

  const auto* entry = jeep.parking->GetComponentInChildren<menagerie::ZoneEnterJeep>();
  ASSERT_NE(entry, nullptr);
  // The keeper is placed in the entry zone directly, so this test does not depend on walking
  // there.
  keeper.transform().SetPosition(entry->transform().position());
  // Boarding is not instant: the keeper has to stay in the zone for a while before it sits in the
  // jeep.
  Advance(1.7f);
  ASSERT_TRUE(jeep.playerIsInJeep);

  const glm::vec3 parked = jeep.parking->transform().position();
  engine::Input::InjectKey(engine::Key::W, true);
  Advance(1.0f);
  engine::Input::InjectKey(engine::Key::W, false);
  // One second of driving must cover between 10.7 and 11.3 units, which also takes the jeep out of
  // the parking area, so the button is hidden.
  EXPECT_NEAR(glm::distance(jeep.transform().position(), parked), 11.0f, 0.3f);
  EXPECT_FALSE(hud.gButtonJeep->activeSelf());
  engine::Input::InjectKey(engine::Key::S, true);
  // Advances one frame at a time, for at most 240 frames or four seconds, so the key is lifted as
  // soon as the button appears.
  for (int frame = 0; frame < 240 && !hud.gButtonJeep->activeSelf(); ++frame) Advance(1.0f / 60.0f);
  engine::Input::InjectKey(engine::Key::S, false);
  ASSERT_TRUE(hud.gButtonJeep->activeSelf()) << "back in the parking area";

  Tap(*hud.gButtonJeep->GetComponent<engine::Button>());
  Advance(1.0f);
  EXPECT_FALSE(jeep.playerIsInJeep);
  EXPECT_FALSE(hud.gButtonJeep->activeSelf());
  // The drive back stops wherever the button first shows, yet after getting out the jeep must
  // stand on the parking position to within a thousandth of a unit.
  EXPECT_NEAR(glm::distance(jeep.transform().position(), parked), 0.0f, 1e-3f);
  EXPECT_TRUE(keeper.bodyPlayer->activeSelf());
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}
