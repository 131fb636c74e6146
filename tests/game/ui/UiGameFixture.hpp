#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameFixture.hpp"
#include "player/Player.hpp"
#include "publisher/PublisherConfig.hpp"
#include "ui/EndMenus.hpp"
#include "ui/GameLink.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "ui/UiGameComponents.hpp"

namespace ui_game_test {

/// A live copy of the screen template at `path`, and its component `T`.
template <class T>
T& Show(const std::string& path) {
  const engine::GameObject* original = engine::Resources::Load(path);
  EXPECT_NE(original, nullptr) << path;
  return *engine::Instantiate(*original).GetComponent<T>();
}

/// The game controller and its four screens, as the main scene holds them.
struct Screens {
  menagerie::Game* game = nullptr;
  menagerie::MenuHome* home = nullptr;
  menagerie::MenuGame* hud = nullptr;
  menagerie::MenuWin* win = nullptr;
  menagerie::MenuLose* lose = nullptr;
};

/// The game's registry and publisher on a portrait screen, and a keeper whose level the test
/// sets.
class UiGameTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Screen::SetSize(1248, 2688);
    menagerie::RegisterUiGameComponents();
  }

  /// A game controller holding the four screen files' copies; after the first frame it is Home.
  static Screens GameWithScreens() {
    Screens s;
    s.game = &engine::GameObject::Create("Game").AddComponent<menagerie::Game>();
    s.home = &Show<menagerie::MenuHome>("UI/MenuHome");
    s.hud = &Show<menagerie::MenuGame>("UI/MenuGame");
    s.win = &Show<menagerie::MenuWin>("UI/MenuWin");
    s.lose = &Show<menagerie::MenuLose>("UI/MenuLose");
    s.game->menuHome = s.home;
    s.game->menuGame = s.hud;
    s.game->menuWin = s.win;
    s.game->menuLose = s.lose;
    return s;
  }

  /// Ads that show on every request after the run's first, closing by themselves after
  /// `countdown` real seconds.
  menagerie::KLManager& PublisherWithAdsDue(float countdown = 2.0f) {
    menagerie::PublisherConfig config;
    config.interstitialIntervalSeconds = 0.0f;
    config.adCountdownSeconds = countdown;
    config.closeWhenCountdownEnds = true;
    auto& publisher = CreatePublisher(config);
    publisher.adsManager().ShowInterstitial({});
    return publisher;
  }
  /// Ads that are never shown: every request continues at once.
  menagerie::KLManager& PublisherWithoutAds() {
    menagerie::PublisherConfig config;
    config.interstitialEnabled = false;
    return CreatePublisher(config);
  }

  static void Frame() { engine::Application::Step(1.0f / 60.0f); }
  /// A finger pressing and lifting on the centre of `button`, one frame each.
  static void Tap(const engine::Button& button) {
    engine::UiSystem::Layout();
    const glm::vec4 r = button.GetComponent<engine::RectTransform>()->screenRect();
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    engine::Input::InjectPointer(centre, true);
    Frame();
    engine::Input::InjectPointer(centre, false);
    Frame();
  }

  /// The keeper, with the save store it keeps its level in, made on first use.
  void SetKeeperLevel(int level) {
    keeperLevel = level;
    if (!keeper) {
      engine::GameObject::Create("DataManager").AddComponent<menagerie::DataManager>();
      keeper = &engine::GameObject::Create("Keeper").AddComponent<menagerie::Player>();
    }
    keeper->SetLevel(level);
  }

  int keeperLevel = 0;
  menagerie::Player* keeper = nullptr;
};

}  // namespace ui_game_test
