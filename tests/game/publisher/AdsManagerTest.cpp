/*
 * Drives the ads service through whole showings in simulated time and checks what a caller can
 * observe: the returned bool, how often the callback ran, the global time scale and the music
 * state. A test takes a publisher from the fixture, asks for an ad, moves the clock with Advance
 * and then closes the ad, so the order of these steps decides the outcome. ReadyAds gets an
 * interstitial past its two gates, the refused first request and the interval, while tests that
 * need an untouched publisher create one directly. Refusals matter as much as showings, since a
 * refused request still has to run its callback.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/time/Time.hpp"
#include "game/GameFixture.hpp"
#include "publisher/AdsManager.hpp"

using namespace menagerie;
using engine::Application;
using engine::Time;

namespace {

class AdsTest : public testing_support::GameTest {
protected:
  /// A publisher whose first interstitial request is behind it and whose interval has run out,
  /// so the next request shows.
  AdsManager& ReadyAds(PublisherConfig config = {}) {
    // Kept so that a test can destroy the publisher's object while an ad is open.
    publisher = &CreatePublisher(config);
    AdsManager& ads = publisher->adsManager();
    // Spends the refusal that the first request gets, which arms the later ones.
    ads.ShowInterstitial({});
    // The interval counts game time, so this relies on a time scale of 1. The extra 0.1 s puts the
    // clock past the end despite rounding: 20.1 s for the default 20 s.
    Application::Advance(config.interstitialIntervalSeconds + 0.1f);
    return ads;
  }
  void PlayMusic() { engine::AudioSystem::Instance().PlayMusic(*engine::AudioClip::Find("Music")); }
  static engine::MusicState Music() { return engine::AudioSystem::Instance().musicState(); }

  // Set by ReadyAds alone, so it stays null in tests that call CreatePublisher themselves.
  KLManager* publisher = nullptr;
};

}  // namespace

TEST_F(AdsTest, FirstInterstitialOfTheRunIsRefusedAndRunsItsActionAtOnce) {
  AdsManager& ads = CreatePublisher().adsManager();
  // 30 s is longer than the default interval of 20 s, so the refusal below can come only from this
  // being the first request.
  Application::Advance(30.0f);
  int runs = 0;
  EXPECT_FALSE(ads.ShowInterstitial([&runs] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ads.IsInterstitialOrRewardedVisible());
  // No time passes between the two requests, so this also shows that the first refusal did not
  // restart the interval.
  EXPECT_TRUE(ads.ShowInterstitial([&runs] { ++runs; })) << "the refusal armed later requests";
}

TEST_F(AdsTest, IntervalTimerStartsAtTheConfiguredIntervalAndRunsOnGameTime) {
  PublisherConfig config;
  config.interstitialIntervalSeconds = 8.0f;
  AdsManager& ads = CreatePublisher(config).adsManager();
  ads.ShowInterstitial({});
  // At half speed 15 real seconds give 7.5 game seconds, short of 8. The next 1.1 real seconds add
  // 0.55 and bring the total to 8.05.
  Time::SetTimeScale(0.5f);
  Application::Advance(15.0f);
  EXPECT_FALSE(ads.ShowInterstitial({})) << "7.5 game seconds are not 8";
  Application::Advance(1.1f);
  EXPECT_TRUE(ads.ShowInterstitial({}));
}

TEST_F(AdsTest, DefaultIntervalIsTwentySeconds) {
  AdsManager& ads = CreatePublisher().adsManager();
  EXPECT_FLOAT_EQ(ads.interstitialTimer(), 20.0f);
}

TEST_F(AdsTest, ShownInterstitialFreezesTimeAndPausesMusicUntilClosedThenRunsItsActionOnce) {
  AdsManager& ads = ReadyAds();
  PlayMusic();
  int runs = 0;
  ASSERT_TRUE(ads.ShowInterstitial([&runs] { ++runs; }));
  EXPECT_TRUE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Music(), engine::MusicState::Paused);
  EXPECT_FALSE(ads.Close()) << "no close button while the countdown runs";
  // The default countdown is 5 s. Time is frozen by now, so it has to run on real seconds: 4.9 is
  // too early, and 4.9 + 0.2 = 5.1 is enough.
  Application::Advance(4.9f);
  EXPECT_FALSE(ads.adOnScreen()->canClose());
  Application::Advance(0.2f);
  // The end of the countdown only permits closing; the action waits for Close.
  EXPECT_EQ(runs, 0);
  ASSERT_TRUE(ads.Close());
  EXPECT_EQ(runs, 1);
  // With no ad left, Close returns false, and the extra second below shows that nothing runs the
  // action later either.
  EXPECT_FALSE(ads.Close());
  Application::Advance(1.0f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Music(), engine::MusicState::Playing);
  EXPECT_FALSE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_EQ(ads.adsShown(), 1);
}

TEST_F(AdsTest, TimeScaleComesBackToWhatItWasAndTheIntervalRestartsAtClose) {
  AdsManager& ads = ReadyAds();
  // A value other than 1 tells restoring the earlier scale apart from simply setting it to 1.
  Time::SetTimeScale(0.5f);
  ASSERT_TRUE(ads.ShowInterstitial({}));
  Application::Advance(6.0f);
  ads.Close();
  EXPECT_EQ(Time::timeScale(), 0.5f);
  // No frame runs between Close and this check, so the timer must read the full 20 s.
  EXPECT_FLOAT_EQ(ads.interstitialTimer(), 20.0f);
  int runs = 0;
  EXPECT_FALSE(ads.ShowInterstitial([&runs] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(ads.ShowInterstitial({}, -1.0f, true)) << "forcing skips the interval";
}

namespace {

struct RefusalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must capture nothing.
  void (*configure)(PublisherConfig&);
};

class InterstitialRefusal : public AdsTest, public ::testing::WithParamInterface<RefusalCase> {};

}  // namespace

TEST_P(InterstitialRefusal, RunsTheActionAtOnceEvenWhenForced) {
  PublisherConfig config;
  GetParam().configure(config);
  // The first refusal and the interval are already behind it, which leaves the changed setting as
  // the reason for the refusal. The force flag skips the interval but not this.
  AdsManager& ads = ReadyAds(config);
  int runs = 0;
  EXPECT_FALSE(ads.ShowInterstitial([&runs] { ++runs; }, -1.0f, true));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, InterstitialRefusal,
    ::testing::Values(RefusalCase{"Disabled", [](PublisherConfig& c) { c.interstitialEnabled = false; }},
                      RefusalCase{"NotLoaded", [](PublisherConfig& c) { c.interstitialLoaded = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RequestsWhileAnAdIsOnScreenAreRefused) {
  AdsManager& ads = ReadyAds();
  ASSERT_TRUE(ads.ShowInterstitial({}));
  int interstitials = 0;
  // Starts as true so that the check passes only if the refused request really reported false.
  bool rewarded = true;
  EXPECT_FALSE(ads.ShowInterstitial([&interstitials] { ++interstitials; }, -1.0f, true));
  EXPECT_FALSE(ads.ShowRewarded([&rewarded](bool earned) { rewarded = earned; }));
  EXPECT_EQ(interstitials, 1);
  EXPECT_FALSE(rewarded);
}

TEST_F(AdsTest, DelayedInterstitialShowsItsLoadingOverlayThenTheAdAfterRealSeconds) {
  AdsManager& ads = ReadyAds();
  ASSERT_TRUE(ads.ShowInterstitial({}, 1.0f));
  EXPECT_TRUE(ads.IsLoadingOverlayVisible());
  EXPECT_FALSE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The delay is 1 s and the game keeps running during it; time freezes once the ad itself
  // appears.
  Application::Advance(1.05f);
  EXPECT_TRUE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Application::Advance(5.1f);
  ads.Close();
  EXPECT_FALSE(ads.IsLoadingOverlayVisible());
  // Closing restarted the interval, so an unforced request straight afterwards is refused.
  EXPECT_FALSE(ads.ShowInterstitial({}, -1.0f));
}

TEST_F(AdsTest, ContinuationMayAskForAnotherAdWithoutShowingIt) {
  AdsManager& ads = ReadyAds();
  int inner = 0;
  // The nested request arrives while Close is still running the outer action. It has to be refused
  // there, which runs the inner action at once and leaves time unfrozen.
  ASSERT_TRUE(ads.ShowInterstitial([&] { ads.ShowInterstitial([&inner] { ++inner; }); }));
  Application::Advance(5.1f);
  ads.Close();
  EXPECT_EQ(inner, 1);
  EXPECT_FALSE(ads.IsInterstitialOrRewardedVisible());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, AdClosesItselfAtTheEndOfItsCountdownWhenConfiguredTo) {
  PublisherConfig config;
  config.closeWhenCountdownEnds = true;
  config.adCountdownSeconds = 2.0f;
  AdsManager& ads = ReadyAds(config);
  int runs = 0;
  ASSERT_TRUE(ads.ShowInterstitial([&runs] { ++runs; }));
  // Runs 0.1 s past the 2 s countdown, and the test makes no call to Close.
  Application::Advance(2.1f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

namespace {

struct RewardedCase {
  const char* name;
  bool loaded;
  float watchSeconds;  // real seconds before the close button is pressed
  bool shown;
  bool earned;
};

class RewardedAd : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

}  // namespace

TEST_P(RewardedAd, ReportsTheRewardOnlyWhenTheCountdownEnded) {
  const RewardedCase& c = GetParam();
  PublisherConfig config;
  config.rewardedLoaded = c.loaded;
  AdsManager& ads = CreatePublisher(config).adsManager();
  PlayMusic();
  int calls = 0;
  // Starts as the opposite of the expected result, so a callback that did not run cannot pass
  // unnoticed.
  bool earned = !c.earned;
  EXPECT_EQ(ads.ShowRewarded([&](bool e) { ++calls; earned = e; }), c.shown);
  // Without a loaded ad the callback has already run inside ShowRewarded, so there is nothing to
  // close and calls is 1 below.
  if (c.shown) {
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Music(), engine::MusicState::Paused);
    Application::Advance(c.watchSeconds);
    // Close succeeds even after 2 s of the 5 s countdown, unlike for an interstitial; leaving
    // early costs the reward.
    ASSERT_TRUE(ads.Close());
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(earned, c.earned);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Music(), engine::MusicState::Playing);
}

INSTANTIATE_TEST_SUITE_P(
    Showings, RewardedAd,
    ::testing::Values(RewardedCase{"WatchedToTheEnd", true, 5.1f, true, true},
                      RewardedCase{"ClosedEarly", true, 2.0f, true, false},
                      RewardedCase{"NoAdReady", false, 0.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RewardedAdIsNotSubjectToTheInterstitialRules) {
  AdsManager& ads = CreatePublisher().adsManager();
  bool earned = false;
  ASSERT_TRUE(ads.ShowRewarded([&earned](bool e) { earned = e; })) << "first request, interval running";
  Application::Advance(5.1f);
  ads.Close();
  EXPECT_TRUE(earned);
}

TEST_F(AdsTest, DestroyingThePublisherMidAdGivesTimeBackWithoutRunningTheAction) {
  AdsManager& ads = ReadyAds();
  int runs = 0;
  ASSERT_TRUE(ads.ShowInterstitial([&runs] { ++runs; }));
  // The ad is still open here. The references to the publisher and its ads must not be used after
  // this line.
  engine::DestroyImmediate(publisher->gameObject());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(runs, 0);
}
