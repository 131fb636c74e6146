/*
 * Follows the game controller's state through the screens: which screen a state shows, which state
 * a button asks for, and what an ad or a hidden screen holds back. The exit and mapping tests are
 * tables of cases over the same four screens, with accessors that pick the button or menu. The
 * later tests cover the home screen's settings button and network check, and the cash counter of a
 * hidden HUD. The publisher is always set up before the screens are made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Game.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UiGameFixture.hpp"
#include "publisher/KLManager.hpp"
#include "ui/EndMenus.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"

using namespace menagerie;
using States = Game::States;
using ui_game_test::Screens;

namespace {

/// One button that leaves its screen: the state that shows the screen, and the state it asks for.
struct ExitCase {
  const char* name;
  States shownIn;
  std::function<engine::Button&(const Screens&)> button;
  States target;
};

class ScreenExit : public ui_game_test::UiGameTest, public ::testing::WithParamInterface<ExitCase> {
protected:
  /// The screens after the controller's start, in the state that shows the case's screen.
  void ShowCaseScreen() {
    screens = GameWithScreens();
    // The controller needs this frame to start before a state is asked of it.
    Frame();
    screens.game->SetState(GetParam().shownIn);
    Frame();
  }
  // Filled by ShowCaseScreen, not by SetUp, because each test must choose its publisher first.
  Screens screens;
};

}  // namespace

TEST_P(ScreenExit, WithNoAdDueTheStateChangesWithinTheClick) {
  PublisherWithoutAds();
  ShowCaseScreen();
  Tap(GetParam().button(screens));
  EXPECT_EQ(screens.game->state(), GetParam().target);
}

TEST_P(ScreenExit, WithAnAdShownTheStateChangesOnlyOnceItCloses) {
  // The ad lasts 2 s: after 1.5 s it is still up, and after 2.5 s it has closed by itself.
  KLManager& publisher = PublisherWithAdsDue(2.0f);
  ShowCaseScreen();
  int changes = 0;
  // Added after the screen is shown, so the change that brought it up is not counted.
  screens.game->onStateChanged.AddListener([&changes](States) { ++changes; });

  Tap(GetParam().button(screens));
  ASSERT_TRUE(publisher.adsManager().IsInterstitialOrRewardedVisible());
  engine::Application::Advance(1.5f);
  EXPECT_EQ(screens.game->state(), GetParam().shownIn) << "nothing leaves the screen while the ad is up";

  engine::Application::Advance(1.0f);
  EXPECT_FALSE(publisher.adsManager().IsInterstitialOrRewardedVisible());
  EXPECT_EQ(screens.game->state(), GetParam().target);
  // The final state alone would not reveal a second change to the same target, so the changes are
  // counted too.
  EXPECT_EQ(changes, 1) << "one change, after the close";
}

// Home and Playing lead to each other, while both end screens lead back to Home.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenExit,
    ::testing::Values(
        ExitCase{"HomePlay", States::Home, [](const Screens& s) -> engine::Button& { return *s.home->bPlay; },
                 States::Playing},
        ExitCase{"HudBack", States::Playing, [](const Screens& s) -> engine::Button& { return *s.hud->bBack; },
                 States::Home},
        ExitCase{"WinNext", States::Win, [](const Screens& s) -> engine::Button& { return *s.win->bNext; },
                 States::Home},
        ExitCase{"LoseRetry", States::Lose, [](const Screens& s) -> engine::Button& { return *s.lose->bRetry; },
                 States::Home}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

/// A state and the one screen it shows.
struct MappingCase {
  const char* name;
  States state;
  std::function<AMenu&(const Screens&)> screen;
};

class StateScreen : public ui_game_test::UiGameTest, public ::testing::WithParamInterface<MappingCase> {};

}  // namespace

TEST_P(StateScreen, ShowsExactlyTheScreenOfTheState) {
  PublisherWithoutAds();
  const Screens s = GameWithScreens();
  Frame();
  // Home is where the controller starts, so that case checks the screens as the start leaves them.
  if (GetParam().state != States::Home) s.game->SetState(GetParam().state);
  Frame();
  const AMenu* expected = &GetParam().screen(s);
  // The casts give the pointers one common type, which the braced list needs, and let each be
  // compared by address with the expected menu.
  for (const AMenu* menu : {static_cast<AMenu*>(s.home), static_cast<AMenu*>(s.hud), static_cast<AMenu*>(s.win),
                            static_cast<AMenu*>(s.lose)})
    EXPECT_EQ(menu->gameObject().activeSelf(), menu == expected) << menu->name();
}

INSTANTIATE_TEST_SUITE_P(
    States, StateScreen,
    ::testing::Values(MappingCase{"Home", States::Home, [](const Screens& s) -> AMenu& { return *s.home; }},
                      MappingCase{"Playing", States::Playing, [](const Screens& s) -> AMenu& { return *s.hud; }},
                      MappingCase{"Win", States::Win, [](const Screens& s) -> AMenu& { return *s.win; }},
                      MappingCase{"Lose", States::Lose, [](const Screens& s) -> AMenu& { return *s.lose; }}),
    [](const auto& info) { return std::string(info.param.name); });

class HomeScreen : public ui_game_test::UiGameTest {};

TEST_F(HomeScreen, AHiddenScreenTakesNoClicks) {
  PublisherWithoutAds();
  const Screens s = GameWithScreens();
  Frame();
  s.game->SetState(States::Playing);
  Frame();
  // The tap lands where the button would be; starting play again would go unnoticed in the state,
  // but a live button is ruled out by the HUD being the screen shown.
  Tap(*s.home->bPlay);
  EXPECT_EQ(s.game->state(), States::Playing) << "the home screen's play button is hidden with it";
}

TEST_F(HomeScreen, SettingsButtonOpensTheSettingsPanelWithoutLeaving) {
  KLManager& publisher = PublisherWithoutAds();
  const Screens s = GameWithScreens();
  Frame();
  Tap(*s.home->bSetting);
  EXPECT_TRUE(publisher.settingManager().isShown());
  EXPECT_EQ(s.game->state(), States::Home);
}

TEST_F(HomeScreen, ChecksTheNetworkFromTheFirstFrameExceptUnderAnAd) {
  KLManager& publisher = PublisherWithAdsDue(2.0f);
  int probes = 0;
  // Returning false reports no connection, so the overlay shows that a check has run.
  publisher.noInternetManager().SetProbe([&probes] {
    ++probes;
    return false;
  });
  auto& home = ui_game_test::Show<MenuHome>("UI/MenuHome");
  EXPECT_FALSE(publisher.noInternetManager().isOverlayShown());
  Frame();
  EXPECT_TRUE(publisher.noInternetManager().isOverlayShown()) << "offline: overlay shown by the end of the frame";

  ASSERT_TRUE(publisher.adsManager().ShowInterstitial({}));
  // Taken once the ad is up, so the comparisons count the probes made from here on.
  const int before = probes;
  engine::Application::Advance(1.0f);
  EXPECT_EQ(probes, before) << "no check while the ad is on screen";

  home.Hide();
  // 1 + 2 s outlasts the 2 s ad, so in the last second the hidden screen alone must keep the check
  // from running.
  engine::Application::Advance(2.0f);
  EXPECT_EQ(probes, before) << "nor while the home screen is hidden";
}

// The check asks the system for its network interfaces: once a second is enough to notice a
// change, and a frame's worth of checks would cost more than the frame.
TEST_F(HomeScreen, ChecksTheNetworkAtMostOnceASecond) {
  KLManager& publisher = PublisherWithoutAds();
  int probes = 0;
  bool online = false;
  // Captures by reference, so changing online later alters the answer of the next check.
  publisher.noInternetManager().SetProbe([&] {
    ++probes;
    return online;
  });
  ui_game_test::Show<MenuHome>("UI/MenuHome");
  engine::Application::Advance(10.0f);
  // One check a second over 10 s gives 10, or 11 when both the first frame and the last moment
  // have one.
  EXPECT_GE(probes, 10);
  EXPECT_LE(probes, 11);
  EXPECT_TRUE(publisher.noInternetManager().isOverlayShown());
  online = true;
  // Slightly more than the interval, so at least one check falls inside it wherever the last one
  // was.
  engine::Application::Advance(1.05f);
  EXPECT_FALSE(publisher.noInternetManager().isOverlayShown()) << "the network's return is seen within a second";
}

class ControllerCash : public ui_game_test::UiGameTest {};

TEST_F(ControllerCash, TheHudCounterFollowsItEvenWhileHidden) {
  PublisherWithoutAds();
  const Screens s = GameWithScreens();
  Frame();
  s.game->SetCurrency(1250);
  // The controller is still at Home, so the HUD is hidden; 0.2 s is ample for the
  // tenth-of-a-second count.
  engine::Application::Advance(0.2f);
  EXPECT_EQ(s.hud->tCurrency->text, "1250") << "counted while the HUD is hidden, ready when it shows";
}
