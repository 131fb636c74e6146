#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "animals/AnimalAI.hpp"
#include "animals/AnimalComponents.hpp"
#include "animals/PlayerCatch.hpp"
#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameFixture.hpp"
#include "player/Player.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "ui/MenuGame.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

using engine::Input;
using engine::Key;
using menagerie::AnimalAI;

namespace {

/// The shipped main scene, played with the keyboard's arrows of the joystick as a player would
/// steer: towards a wild animal, until the keeper's catch zone has it.
class KeeperCatchPlay : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    sceneRoot = engine::SceneManager::root();
    resourceRoot = engine::Resources::root();
    engine::SceneManager::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Scenes");
    engine::Resources::SetRoot(std::filesystem::path(MENAGERIE_SRC_DIR) / "Resources");
    engine::Screen::SetSize(1248, 2688);
    menagerie::RegisterUiGameComponents();
    menagerie::RegisterWorldComponents();
  }
  void TearDown() override {
    ReleaseKeys();
    GameTest::TearDown();
    engine::SceneManager::SetRoot(sceneRoot);
    engine::Resources::SetRoot(resourceRoot);
  }

  static void Frame() { engine::Application::Advance(1.0f / 60.0f, 1.0f / 60.0f); }

  static void ReleaseKeys() {
    for (Key key : {Key::W, Key::A, Key::S, Key::D}) Input::InjectKey(key, false);
  }

  /// Holds the keys that push the joystick closest to the world direction `to`, seen from the
  /// camera as the movement reads it.
  static void Steer(glm::vec3 to) {
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    glm::vec3 forward = camera->transform().forward();
    forward.y = 0.0f;
    forward = glm::normalize(forward);
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    const glm::vec2 want = glm::normalize(glm::vec2(glm::dot(to, right), glm::dot(to, forward)));
    Input::InjectKey(Key::D, want.x > 0.38f);
    Input::InjectKey(Key::A, want.x < -0.38f);
    Input::InjectKey(Key::W, want.y > 0.38f);
    Input::InjectKey(Key::S, want.y < -0.38f);
  }

  template <class T>
  static T& Only() {
    T* found = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (T* c = root->GetComponentInChildren<T>(true)) found = c;
    EXPECT_NE(found, nullptr);
    return *found;
  }

  /// The wild animal of level 0 nearest the keeper.
  static AnimalAI* NearestWild(glm::vec3 from) {
    AnimalAI* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      for (AnimalAI* animal : root->GetComponentsInChildren<AnimalAI>()) {
        const float d = glm::distance(animal->transform().position(), from);
        if (!animal->isCatch && animal->level == 0 && d < bestDistance) {
          best = animal;
          bestDistance = d;
        }
      }
    return best;
  }

  std::filesystem::path sceneRoot, resourceRoot;
};

}  // namespace

TEST_F(KeeperCatchPlay, TheKeeperWalksToAnAnimalCatchesItAndItFollows) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Main")) << (errors.empty() ? "" : errors.front());
  for (int i = 0; i < 30; ++i) Frame();
  menagerie::Game& game = Only<menagerie::Game>();
  game.SetState(menagerie::Game::States::Playing);
  menagerie::Player& keeper = Only<menagerie::Player>();
  auto& zone = *keeper.GetComponentInChildren<menagerie::PlayerCatch>(true);
  auto& hud = Only<menagerie::MenuGame>();

  AnimalAI* caught = nullptr;
  for (int frame = 0; frame < 60 * 60 && !caught; ++frame) {
    const glm::vec3 at = keeper.transform().position();
    AnimalAI* goal = NearestWild(at);
    ASSERT_NE(goal, nullptr) << "the spawners keep the park stocked";
    glm::vec3 to = goal->transform().position() - at;
    to.y = 0.0f;
    if (glm::length(to) > 1.0f) Steer(to);
    else ReleaseKeys();
    Frame();
    for (const auto& animal : zone.animals())
      if (animal && animal->isCatch) caught = animal.get();
  }
  ReleaseKeys();
  ASSERT_NE(caught, nullptr) << "a minute of walking catches an animal";
  EXPECT_TRUE(keeper.isInCatchZone) << "the wild areas switch the catch zone on";
  EXPECT_EQ(caught->target(), &keeper.transform());
  EXPECT_EQ(hud.tCapacity->text, std::to_string(zone.count()) + "/3");

  // The keeper walks back to the paths; the animal keeps up.
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Steer(glm::vec3(0.0f) - keeper.transform().position());
    Frame();
  }
  ReleaseKeys();
  for (int frame = 0; frame < 60 * 2; ++frame) Frame();
  EXPECT_LE(glm::distance(caught->transform().position(), keeper.transform().position()), 3.0f);
  EXPECT_TRUE(zone.Contains(*caught));

  int catches = 0;
  std::ifstream in(menagerie::AnalyticsManager::File());
  for (std::string line; std::getline(in, line);)
    if (nlohmann::json::parse(line).value("event", "") == "catch") ++catches;
  EXPECT_GE(catches, 1);
  EXPECT_EQ(errors.size(), 0u) << (errors.empty() ? "" : errors.front());
}
