#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Button.hpp"
#include "publisher/KLManager.hpp"
#include "ui/EndMenus.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "game/ui/UiGameFixture.hpp"

using namespace menagerie;
using ui_game_test::Show;

namespace {

/// One button that leaves its screen, and the state it asks for.
struct ExitCase {
  const char* name;
  std::function<engine::Button*()> showScreen;
  ScreenState target;
};

class ScreenExit : public ui_game_test::UiGameTest, public ::testing::WithParamInterface<ExitCase> {};

}  // namespace

TEST_P(ScreenExit, WithNoAdDueTheStateChangesWithinTheClick) {
  PublisherWithoutAds();
  engine::Button* button = GetParam().showScreen();
  ASSERT_NE(button, nullptr);
  Frame();

  Tap(*button);
  EXPECT_EQ(requests, std::vector<ScreenState>{GetParam().target});
}

TEST_P(ScreenExit, WithAnAdShownTheStateChangesOnlyOnceItCloses) {
  KLManager& publisher = PublisherWithAdsDue(2.0f);
  engine::Button* button = GetParam().showScreen();
  ASSERT_NE(button, nullptr);
  Frame();

  Tap(*button);
  ASSERT_TRUE(publisher.adsManager().IsInterstitialOrRewardedVisible());
  EXPECT_TRUE(requests.empty()) << "nothing leaves the screen while the ad is up";
  engine::Application::Advance(1.5f);
  EXPECT_TRUE(requests.empty());

  engine::Application::Advance(1.0f);
  EXPECT_FALSE(publisher.adsManager().IsInterstitialOrRewardedVisible());
  EXPECT_EQ(requests, std::vector<ScreenState>{GetParam().target}) << "exactly one request, after the close";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenExit,
    ::testing::Values(
        ExitCase{"HomePlay", [] { return Show<MenuHome>("UI/MenuHome").bPlay.get(); }, ScreenState::Playing},
        ExitCase{"HudBack", [] { return Show<MenuGame>("UI/MenuGame").bBack.get(); }, ScreenState::Home},
        ExitCase{"WinNext", [] { return Show<MenuWin>("UI/MenuWin").bNext.get(); }, ScreenState::Home},
        ExitCase{"LoseRetry", [] { return Show<MenuLose>("UI/MenuLose").bRetry.get(); }, ScreenState::Home}),
    [](const auto& info) { return std::string(info.param.name); });

class HomeScreen : public ui_game_test::UiGameTest {};

TEST_F(HomeScreen, ClicksOnAHiddenScreenDoNothing) {
  PublisherWithoutAds();
  auto& home = Show<MenuHome>("UI/MenuHome");
  Frame();
  home.Hide();
  Tap(*home.bPlay);
  EXPECT_TRUE(requests.empty());
  home.Display();
  Frame();
  Tap(*home.bPlay);
  EXPECT_EQ(requests.size(), 1u) << "the listener was added once, at the screen's first start";
}

TEST_F(HomeScreen, SettingsButtonOpensTheSettingsPanelWithoutLeaving) {
  KLManager& publisher = PublisherWithoutAds();
  auto& home = Show<MenuHome>("UI/MenuHome");
  Frame();
  Tap(*home.bSetting);
  EXPECT_TRUE(publisher.settingManager().isShown());
  EXPECT_TRUE(requests.empty());
}

TEST_F(HomeScreen, ChecksTheNetworkAtTheEndOfEachFrameExceptUnderAnAd) {
  KLManager& publisher = PublisherWithAdsDue(2.0f);
  int probes = 0;
  publisher.noInternetManager().SetProbe([&probes] {
    ++probes;
    return false;
  });
  auto& home = Show<MenuHome>("UI/MenuHome");
  EXPECT_FALSE(publisher.noInternetManager().isOverlayShown());
  Frame();
  EXPECT_TRUE(publisher.noInternetManager().isOverlayShown()) << "offline: overlay shown by the end of the frame";

  ASSERT_TRUE(publisher.adsManager().ShowInterstitial({}));
  const int before = probes;
  engine::Application::Advance(1.0f);
  EXPECT_EQ(probes, before) << "no check while the ad is on screen";

  home.Hide();
  engine::Application::Advance(2.0f);
  EXPECT_EQ(probes, before) << "nor while the home screen is hidden";
}
