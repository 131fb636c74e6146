/*
 * Checks when sound effects and heavy impacts are let through: repeats are throttled per pair, and
 * the configuration and the player's settings can each silence them. One table of timed calls is
 * replayed against both managers, with a separate expected count for each because haptics ignore
 * the song. The results are read from the audio system's record and the vibration manager's
 * counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/time/Time.hpp"
#include "game/GameFixture.hpp"

using namespace menagerie;
using engine::Application;

namespace {

/// One call to the sound or haptics manager at a moment of real time.
struct Call {
  // An absolute moment, not a gap, so the calls of one case must be listed in ascending order.
  float atSeconds;
  const char* song;
  const char* key;
  // The least time in seconds since the last accepted call of the same pair.
  float delta;
};

struct ThrottleCase {
  const char* name;
  std::vector<Call> calls;
  int accepted;
  int acceptedHaptics;  // haptics have no song: the key alone names their pair
};

class FeedbackThrottle : public testing_support::GameTest, public ::testing::WithParamInterface<ThrottleCase> {
protected:
  template <class Play>
  void Run(Play play) {
    for (const Call& call : GetParam().calls) {
      // The wait is worked out from the clock itself, so rounding in earlier frames does not build
      // up. Calls at 0.0 and 0.3 give waits of 0 and 0.3 s, in frames of 0.01 s.
      Application::Advance(call.atSeconds - static_cast<float>(engine::Time::unscaledTime()), 0.01f);
      play(call);
    }
  }
};

// In the case of three calls, 0.3 is dropped and 0.55 is accepted, as it is measured from 0.0. Had
// the drop restarted the wait, 0.55 would be only 0.25 s later and the count would be 1.
const std::vector<ThrottleCase> kThrottleCases = {
    {"RepeatInsideDeltaIsDropped", {{0.0f, "PopLow", "a", 0.5f}, {0.3f, "PopLow", "a", 0.5f}}, 1, 1},
    {"RepeatAfterDeltaPlays", {{0.0f, "PopLow", "a", 0.5f}, {0.6f, "PopLow", "a", 0.5f}}, 2, 2},
    {"OtherKeyIsItsOwnPair", {{0.0f, "PopLow", "a", 0.5f}, {0.1f, "PopLow", "b", 0.5f}}, 2, 2},
    {"OtherSongIsItsOwnPair", {{0.0f, "PopLow", "a", 0.5f}, {0.1f, "PopHigh", "a", 0.5f}}, 2, 1},
    {"DroppedCallsDoNotRestartTheWait",
     {{0.0f, "PopLow", "a", 0.5f}, {0.3f, "PopLow", "a", 0.5f}, {0.55f, "PopLow", "a", 0.5f}}, 2, 2},
    {"ZeroDeltaNeverThrottles", {{0.0f, "PopLow", "a", 0.0f}, {0.0f, "PopLow", "a", 0.0f}}, 2, 2},
};

class FeedbackGates : public testing_support::GameTest {};

}  // namespace

TEST_P(FeedbackThrottle, SoundEffectsPerSongAndKey) {
  SoundManager& sound = CreatePublisher().soundManager();
  Run([&sound](const Call& c) { sound.PlayEffect(c.song, 1.0f, c.key, c.delta); });
  EXPECT_EQ(engine::AudioSystem::Instance().TotalOneShots(), GetParam().accepted);
}

TEST_P(FeedbackThrottle, HeavyImpactsPerKey) {
  VibrationManager& vibration = CreatePublisher().vibrationManager();
  // The song is not passed on, so PopLow and PopHigh with key a fall into one pair and the second
  // is dropped.
  Run([&vibration](const Call& c) { vibration.HeavyImpact(c.delta, c.key); });
  EXPECT_EQ(vibration.heavyImpactCount(), GetParam().acceptedHaptics);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FeedbackThrottle, ::testing::ValuesIn(kThrottleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedbackGates, SoundAndHapticsFollowTheConfigurationAndTheSettings) {
  struct Case { const char* name; bool configOn; bool settingOn; bool plays; };
  for (const Case& c : {Case{"both on", true, true, true}, Case{"config off", false, true, false},
                        Case{"setting off", true, false, false}}) {
    // Each round starts with an emptied sound record, so a count of 1 belongs to that round alone.
    engine::Application::Reset();
    engine::AudioSystem::Instance().ClearRecord();
    PublisherConfig config;
    config.soundEffectsEnabled = c.configOn;
    config.vibrationEnabled = c.configOn;
    KLManager& publisher = CreatePublisher(config);
    // The toggles are stored preferences, so each round sets both instead of relying on the
    // defaults.
    publisher.settingManager().SetSoundEffectsOn(c.settingOn);
    publisher.settingManager().SetVibrationOn(c.settingOn);
    // This overload takes a pitch before the key, which the last check reads back.
    publisher.soundManager().PlayEffect("Click", 0.5f, 1.5f, "k", 0.1f);
    publisher.vibrationManager().HeavyImpact(0.1f, "k");
    EXPECT_EQ(engine::AudioSystem::Instance().OneShotCount("Click"), c.plays ? 1 : 0) << c.name;
    EXPECT_EQ(publisher.vibrationManager().heavyImpactCount(), c.plays ? 1 : 0) << c.name;
    if (c.plays) {
      EXPECT_FLOAT_EQ(engine::AudioSystem::Instance().lastOneShot()->pitch, 1.5f);
    }
  }
}

TEST_F(FeedbackGates, UnknownEffectIsLoggedAndPlaysNothing) {
  CreatePublisher().soundManager().PlayEffect("Trumpet", 1.0f, "k", 0.0f);
  // Asserted, because reading errors[0] from an empty list would be undefined.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "[SOUNDMANAGER] EFFECT NOT FOUND Trumpet");
  EXPECT_EQ(engine::AudioSystem::Instance().TotalOneShots(), 0);
}
