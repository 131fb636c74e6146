/*
 * Drives AudioSystem through Init(true) and checks what it records rather than what is heard:
 * one-shots counted per clip name, the last one's volume and pitch, and one music slot that is
 * stopped, playing or paused. The inherited logs and errors lists are the second thing to watch,
 * since a refused call adds an error while accepted or harmless calls add none. SetUp initialises
 * the shared system and then clears logs, so a test sees just the lines it causes itself.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioClip.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

class AudioSystemTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    audio.Init(true);
    // Init(true) writes a log line of its own; left in place, it would spoil the count of exactly
    // one in the first test.
    logs.clear();
  }

  // The name must be that of a built-in clip, in exact case: Find gives null for anything else,
  // and the result is dereferenced here.
  const AudioClip& Clip(const char* name) { return *AudioClip::Find(name); }

  AudioSystem audio;
};

TEST_F(AudioSystemTest, HeadlessInitIsSilentAndSaysSoOnce) {
  AudioSystem fresh;
  // False does not mean that setup failed: the next two checks find the system initialised, but
  // silent.
  EXPECT_FALSE(fresh.Init(true));
  EXPECT_TRUE(fresh.initialized());
  EXPECT_TRUE(fresh.silent());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("audio"), std::string::npos);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioSystemTest, RecordsOneShotsPerClip) {
  audio.PlayOneShot(Clip("PopLow"));
  audio.PlayOneShot(Clip("PopLow"), 0.5f, 1.2f);
  audio.PlayOneShot(Clip("CashRegister"), 0.8f);
  EXPECT_EQ(audio.OneShotCount("PopLow"), 2);
  EXPECT_EQ(audio.OneShotCount("CashRegister"), 1);
  EXPECT_EQ(audio.OneShotCount("PopHigh"), 0);
  EXPECT_EQ(audio.TotalOneShots(), 3);
  ASSERT_TRUE(audio.lastOneShot().has_value());
  EXPECT_EQ(audio.lastOneShot()->clip, "CashRegister");
  EXPECT_FLOAT_EQ(audio.lastOneShot()->volume, 0.8f);
  EXPECT_FLOAT_EQ(audio.lastOneShot()->pitch, 1.0f);

  audio.ClearRecord();
  EXPECT_EQ(audio.OneShotCount("PopLow"), 0);
  EXPECT_EQ(audio.TotalOneShots(), 0);
  EXPECT_FALSE(audio.lastOneShot().has_value());
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioSystemTest, OneShotVolumeAndPitchAreBroughtIntoRange) {
  struct Case {
    float volume, pitch, expectedVolume, expectedPitch;
  };
  // One row is in range and passes unchanged. The others show volume limited to 0..1 and pitch to
  // 0.25..4: pitch 0 and -2 both become 0.25, and 100 becomes 4.
  const Case cases[] = {
      {0.3f, 0.9f, 0.3f, 0.9f}, {-1.0f, 1.0f, 0.0f, 1.0f}, {7.0f, 1.0f, 1.0f, 1.0f},
      {1.0f, 0.0f, 1.0f, 0.25f}, {1.0f, -2.0f, 1.0f, 0.25f}, {1.0f, 100.0f, 1.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
    audio.PlayOneShot(Clip("Click"), c.volume, c.pitch);
    ASSERT_TRUE(audio.lastOneShot().has_value());
    EXPECT_FLOAT_EQ(audio.lastOneShot()->volume, c.expectedVolume);
    EXPECT_FLOAT_EQ(audio.lastOneShot()->pitch, c.expectedPitch);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioSystemTest, RefusesWhatCannotBePlayed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Finite values out of range are clamped, but NaN and infinity are refused outright, so neither
  // of these calls is counted.
  audio.PlayOneShot(Clip("Click"), nan, 1.0f);
  audio.PlayOneShot(Clip("Click"), 1.0f, inf);
  const AudioClip empty("Empty", 44100, {});
  const AudioClip noRate("NoRate", 0, {1, 2, 3});
  audio.PlayOneShot(empty);
  audio.PlayOneShot(noRate);
  audio.PlayMusic(empty);
  EXPECT_EQ(audio.TotalOneShots(), 0);
  EXPECT_EQ(audio.musicState(), MusicState::Stopped);
  // Five refusals leave five errors in call order, so index 0 belongs to the NaN volume on Click
  // and index 2 to the clip without samples.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("Click"), std::string::npos);
  EXPECT_NE(errors[2].find("Empty"), std::string::npos);

  audio.SetMasterVolume(nan);
  // The refused value leaves the earlier volume of 1 in force and adds a sixth error.
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  EXPECT_EQ(errors.size(), 6u);
}

TEST_F(AudioSystemTest, MusicPausesResumesAndStops) {
  const AudioClip& music = Clip("Music");
  EXPECT_FALSE(audio.IsMusicPlaying());
  audio.PlayMusic(music, 0.6f);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.music(), &music);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.6f);

  audio.PauseMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.musicState(), MusicState::Paused);
  EXPECT_EQ(audio.music(), &music);
  audio.PauseMusic();
  EXPECT_EQ(audio.musicState(), MusicState::Paused);

  audio.ResumeMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());

  audio.StopMusic();
  EXPECT_EQ(audio.musicState(), MusicState::Stopped);
  // Stopping forgets the clip, whereas pausing above kept it.
  EXPECT_EQ(audio.music(), nullptr);
  // Nothing to pause or resume once stopped.
  audio.ResumeMusic();
  EXPECT_EQ(audio.musicState(), MusicState::Stopped);
  audio.PauseMusic();
  EXPECT_EQ(audio.musicState(), MusicState::Stopped);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioSystemTest, PlayingTheCurrentMusicAgainKeepsItAndResumesIt) {
  const AudioClip& music = Clip("Music");
  audio.PlayMusic(music, 0.5f);
  audio.PauseMusic();
  audio.PlayMusic(music, 0.9f);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.9f);

  const AudioClip other("OtherTune", 44100, std::vector<std::int16_t>(100, 1000));
  audio.PlayMusic(other, 2.0f);
  EXPECT_EQ(audio.music(), &other);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  // music() returned the address of this local clip, and the fixture's system outlives the test
  // body, so the music is stopped before the clip goes away.
  audio.StopMusic();
}

TEST_F(AudioSystemTest, WorksSilentlyBeforeInitAndAfterShutdown) {
  AudioSystem never;
  EXPECT_FALSE(never.initialized());
  EXPECT_TRUE(never.silent());
  never.PlayOneShot(Clip("PopHigh"));
  never.PlayMusic(Clip("Music"));
  EXPECT_EQ(never.OneShotCount("PopHigh"), 1);
  EXPECT_TRUE(never.IsMusicPlaying());

  never.Shutdown();
  EXPECT_FALSE(never.IsMusicPlaying());
  EXPECT_EQ(never.OneShotCount("PopHigh"), 1);  // kept for inspection after shutdown
  // Init is what empties the record; Shutdown had left the count at 1.
  never.Init(true);
  EXPECT_EQ(never.TotalOneShots(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AudioSystemTest, MasterVolumeIsClampedAndSurvivesInit) {
  audio.SetMasterVolume(0.4f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.4f);
  audio.SetMasterVolume(3.0f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  audio.SetMasterVolume(0.25f);
  // A repeated Init must keep the chosen 0.25 and not fall back to 1.
  audio.Init(true);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f);
}

}  // namespace
}  // namespace engine
