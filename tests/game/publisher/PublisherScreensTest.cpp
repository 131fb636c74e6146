/*
 * Tests the publisher's screens as a player meets them: it finds objects by their path of names
 * under the services root, taps them and compares what is shown with the state of the managers. A
 * typical test makes a request, runs a frame so the screen can follow, then taps or advances time.
 * The screens appear on demand under one root, which keeps them through scene changes. Text,
 * colours and knob positions are compared with the components' own fields where these exist, so
 * restyling need not break the tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/publisher/ServicesRootFixture.hpp"
#include "publisher/SettingToggle.hpp"

using namespace menagerie;
using engine::Application;
using engine::GameObject;

namespace {

class PublisherScreensTest : public testing_support::ServicesRootTest {
protected:
  /// Ads whose first interstitial request is behind them and whose interval has run out.
  AdsManager& ReadyAds() {
    PublisherConfig config;
    // Three seconds instead of the default five; the labels and waits in the tests below are
    // worked out from this.
    config.adCountdownSeconds = 3.0f;
    AdsManager& ads = CreateServicesRoot(config).adsManager();
    ads.ShowInterstitial({});
    Application::Advance(config.interstitialIntervalSeconds + 0.1f);
    return ads;
  }
  std::string Countdown() const {
    const GameObject* label = Under({"AdOverlay", "Ad", "CountdownPill", "Countdown"});
    // The placeholder tells a missing label from an empty one, which is the expected text once an
    // interstitial can be closed.
    return label ? label->GetComponent<engine::Text>()->text : std::string("<none>");
  }
};

}  // namespace

TEST_F(PublisherScreensTest, ScreensAreMadeOnlyWhenFirstNeeded) {
  AdsManager& ads = ReadyAds();
  // ReadyAds has already made one request, but it was refused, and a refusal builds no screen.
  EXPECT_EQ(root->transform().childCount(), 0u);
  ads.ShowInterstitial({});
  Frame();
  EXPECT_EQ(root->transform().childCount(), 1u) << "the ad overlay, and nothing else";
  Application::Advance(3.1f);
  ads.Close();
  // Closing restarted the interval of 20 s, so 25 s lets the second interstitial through.
  Application::Advance(25.0f);
  ads.ShowInterstitial({});
  Frame();
  EXPECT_EQ(root->transform().childCount(), 1u) << "the second ad reuses the overlay";
}

TEST_F(PublisherScreensTest, InterstitialShowsWithCountdownThenCloseButtonRunsTheContinuationOnce) {
  AdsManager& ads = ReadyAds();
  int runs = 0;
  ASSERT_TRUE(ads.ShowInterstitial([&runs] { ++runs; }));
  Frame();
  ASSERT_TRUE(Shown({"AdOverlay", "Ad"}));
  EXPECT_FALSE(Shown({"AdOverlay", "Loading"}));
  EXPECT_FALSE(Shown({"AdOverlay", "Ad", "Close"})) << "no way out while the countdown runs";
  EXPECT_EQ(Countdown(), "Close in 3");
  // One of the three seconds has passed, so the label shows the 2 that are left.
  Application::Advance(1.0f);
  EXPECT_EQ(Countdown(), "Close in 2");
  // A tap on the ad's card must not count as closing it.
  TapOn({"AdOverlay", "Ad", "Card"});
  EXPECT_TRUE(ads.IsInterstitialOrRewardedVisible());
  // With the second already waited this makes 3.1 s, just past the countdown.
  Application::Advance(2.1f);
  ASSERT_TRUE(Shown({"AdOverlay", "Ad", "Close"}));
  EXPECT_EQ(Countdown(), "");
  EXPECT_EQ(runs, 0);
  TapOn({"AdOverlay", "Ad", "Close"});
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_FALSE(Shown({"AdOverlay", "Ad"}));
  // With the ad gone, one more tap elsewhere on the screen must not run the continuation again.
  Tap({1200.0f, 60.0f});
  EXPECT_EQ(runs, 1);
}

namespace {

struct RewardCase {
  const char* name;
  // Real seconds between the ad's first frame and the tap on Close, measured against the countdown
  // of 3 s.
  float watchedSeconds;
  bool paid;
  const char* labelAtClose;
};

class RewardedScreenTest : public PublisherScreensTest, public ::testing::WithParamInterface<RewardCase> {};

}  // namespace

TEST_P(RewardedScreenTest, PaysOnlyAfterItsCountdown) {
  AdsManager& ads = ReadyAds();
  // Empty until the callback runs, which keeps an unreported result apart from a reported false.
  std::optional<bool> paid;
  ASSERT_TRUE(ads.ShowRewarded([&paid](bool earned) { paid = earned; }));
  Frame();
  EXPECT_TRUE(Shown({"AdOverlay", "Ad", "Close"})) << "a rewarded ad may be skipped at once";
  EXPECT_EQ(Countdown(), "Reward in 3");
  Application::Advance(GetParam().watchedSeconds);
  EXPECT_EQ(Countdown(), GetParam().labelAtClose);
  TapOn({"AdOverlay", "Ad", "Close"});
  ASSERT_TRUE(paid.has_value());
  EXPECT_EQ(*paid, GetParam().paid);
}

// Skipping after 1.5 s leaves about 1.5 s of the 3, shown as 2 and unpaid; 3.2 s is past the end
// and pays.
INSTANTIATE_TEST_SUITE_P(Watching, RewardedScreenTest,
                         ::testing::Values(RewardCase{"SkippedEarly", 1.5f, false, "Reward in 2"},
                                           RewardCase{"WatchedToTheEnd", 3.2f, true, "Reward earned!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublisherScreensTest, LoadingScreenShowsWhileAnAdIsDelayedThenGivesWayToTheAd) {
  AdsManager& ads = ReadyAds();
  ASSERT_TRUE(ads.ShowInterstitial({}, 1.0f));
  Frame();
  EXPECT_TRUE(Shown({"AdOverlay", "Loading"}));
  EXPECT_FALSE(Shown({"AdOverlay", "Ad"}));
  const auto* dot = Under({"AdOverlay", "Loading", "Ring", "Dot0"})->GetComponent<engine::Image>();
  // The dot's alpha is what moves in the ring, so a changed value after 0.3 s proves that it is
  // animated.
  const float before = dot->color.a;
  Application::Advance(0.3f);
  EXPECT_NE(dot->color.a, before) << "the ring turns on real time while the game stands still";
  // Together with the 0.3 s above this makes 1.1 s, past the delay of 1 s.
  Application::Advance(0.8f);
  EXPECT_TRUE(Shown({"AdOverlay", "Ad"}));
  EXPECT_FALSE(Shown({"AdOverlay", "Loading"}));
}

TEST_F(PublisherScreensTest, PressOnTheAdNeverReachesTheGameButtonBeneath) {
  AdsManager& ads = ReadyAds();
  auto& canvasObject = GameObject::Create("Game UI");
  canvasObject.AddComponent<engine::RectTransform>().Stretch();
  canvasObject.AddComponent<engine::Canvas>();
  auto& buttonObject = GameObject::Create("Play", &canvasObject.transform());
  // Stretched over the whole canvas, so the button lies under both points tapped while the ad is
  // open.
  buttonObject.AddComponent<engine::RectTransform>().Stretch();
  buttonObject.AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.runtime.AddListener([&clicks] { ++clicks; });
  const glm::vec2 middle{624.0f, 1344.0f};

  ads.ShowRewarded({});
  Frame();
  Tap(middle);
  Tap({100.0f, 2600.0f});
  EXPECT_EQ(clicks, 0);
  // A rewarded ad can be closed at once, so no time has to pass here.
  TapOn({"AdOverlay", "Ad", "Close"});
  // Proves that this point does hit the button. Without it, zero clicks above could just mean that
  // the tap missed.
  Tap(middle);
  EXPECT_EQ(clicks, 1) << "the game takes presses again once the ad is gone";
}

namespace {

struct ToggleCase {
  // The name of the row's object in the window, used for the path and also as the suffix of the
  // test name.
  const char* row;
  const char* key;
};

class SettingsToggleTest : public PublisherScreensTest, public ::testing::WithParamInterface<ToggleCase> {};

}  // namespace

TEST_P(SettingsToggleTest, PressingAToggleStoresItsValueAndShowsIt) {
  // Nothing is stored yet, so the toggles start on and the first press below turns one off.
  SettingManager& settings = CreateServicesRoot().settingManager();
  settings.Show();
  Frame();
  ASSERT_TRUE(Shown({"SettingsPanel", "Panel"}));
  const GameObject* row = Under({"SettingsPanel", "Panel", "Window", GetParam().row});
  ASSERT_NE(row, nullptr);
  const auto* toggle = row->GetComponent<SettingToggle>();
  const auto& store = engine::PreferenceStore::Current();

  TapOn({"SettingsPanel", "Panel", "Window", GetParam().row, "Track"});
  // The fallback of -1 tells a value that was not written from a stored 0.
  EXPECT_EQ(store.GetInt(GetParam().key, -1), 0);
  EXPECT_EQ(toggle->iTrack->color, toggle->offColor);
  EXPECT_EQ(toggle->tState->text, toggle->offText);
  // The second press goes back to on, so both directions are checked for the store and for the
  // look.
  TapOn({"SettingsPanel", "Panel", "Window", GetParam().row, "Track"});
  EXPECT_EQ(store.GetInt(GetParam().key, -1), 1);
  EXPECT_EQ(toggle->iTrack->color, toggle->onColor);
  EXPECT_EQ(toggle->knob->anchoredPosition.x, toggle->knobOnX);

  for (const char* other : {SettingManager::SOUND_KEY, SettingManager::MUSIC_KEY, SettingManager::VIBRATION_KEY}) {
    // Compared as strings, because two char pointers would be compared by address.
    if (std::string(other) == GetParam().key) continue;
    // A key that was not touched may be absent, so the fallback is 1, the default for on.
    EXPECT_EQ(store.GetInt(other, 1), 1) << other << " untouched";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsToggleTest,
                         ::testing::Values(ToggleCase{"Sound", SettingManager::SOUND_KEY},
                                           ToggleCase{"Music", SettingManager::MUSIC_KEY},
                                           ToggleCase{"Vibration", SettingManager::VIBRATION_KEY}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(PublisherScreensTest, SettingsPanelShowsAStoredOffAndClosesWithItsButton) {
  // Written before the root is created, so the panel has to pick up the stored value and not a
  // press.
  engine::PreferenceStore::Current().SetInt(SettingManager::MUSIC_KEY, 0);
  SettingManager& settings = CreateServicesRoot().settingManager();
  settings.Show();
  Frame();
  const auto* music = Under({"SettingsPanel", "Panel", "Window", "Music"})->GetComponent<SettingToggle>();
  EXPECT_EQ(music->tState->text, music->offText);
  EXPECT_EQ(music->knob->anchoredPosition.x, music->knobOffX);
  TapOn({"SettingsPanel", "Panel", "Window", "Close"});
  EXPECT_FALSE(settings.isShown());
  EXPECT_FALSE(Shown({"SettingsPanel", "Panel"}));
  // Showing it again checks that closing by the button left the panel ready to be reopened.
  settings.Show();
  Frame();
  EXPECT_TRUE(Shown({"SettingsPanel", "Panel"}));
}

TEST_F(PublisherScreensTest, NoConnectionScreenFollowsTheProbe) {
  NoInternetManager& internet = CreateServicesRoot().noInternetManager();
  bool online = false;
  internet.SetProbe([&online] { return online; });
  internet.CheckInternet();
  Frame();
  EXPECT_TRUE(Shown({"NoInternet", "Screen"}));
  // Retry runs the probe again, and with online still false the screen stays.
  TapOn({"NoInternet", "Screen", "Window", "Retry"});
  EXPECT_TRUE(Shown({"NoInternet", "Screen"})) << "still offline";
  online = true;
  // The probe reads online by reference, so the same button now finds a connection and hides the
  // screen.
  TapOn({"NoInternet", "Screen", "Window", "Retry"});
  EXPECT_FALSE(Shown({"NoInternet", "Screen"}));
  online = false;
  // A second loss of connection must bring back the screen that was hidden before.
  internet.CheckInternet();
  Frame();
  EXPECT_TRUE(Shown({"NoInternet", "Screen"}));
}

TEST_F(PublisherScreensTest, ScreensGoWithTheRootAcrossSceneChanges) {
  AdsManager& ads = ReadyAds();
  // Screens are made on demand, so the overlay has to be built in the first scene for its survival
  // to be tested.
  ads.ShowRewarded({});
  Frame();
  TapOn({"AdOverlay", "Ad", "Close"});
  engine::Scene& first = engine::Scene::Active();
  engine::Scene::Create("NextMap");
  engine::Scene::Unload(first);
  Frame();
  ASSERT_NE(Under({"AdOverlay"}), nullptr);
  bool closed = false;
  // The result is ignored because the ad is closed early; what counts is that the overlay carried
  // over still takes the tap and reports back.
  ads.ShowRewarded([&closed](bool) { closed = true; });
  Frame();
  TapOn({"AdOverlay", "Ad", "Close"});
  EXPECT_TRUE(closed);
  EXPECT_TRUE(errors.empty());
}
