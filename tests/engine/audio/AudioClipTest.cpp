#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double kFullScale = 32767.0;

double Peak(const AudioClip& clip) {
  int loudest = 0;
  for (std::int16_t s : clip.samples()) loudest = std::max(loudest, std::abs(int(s)));
  return loudest / kFullScale;
}

double Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (std::int16_t s : clip.samples()) sum += double(s) * s;
  return std::sqrt(sum / std::max<std::size_t>(clip.samples().size(), 1)) / kFullScale;
}

// Upward zero crossings per second over the loudest part of a clip: a plain pitch estimate.
double CrossingsPerSecond(const AudioClip& clip, std::size_t first, std::size_t count) {
  const auto& s = clip.samples();
  int crossings = 0;
  for (std::size_t i = first + 1; i < first + count && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  return crossings * double(clip.sampleRate()) / double(count);
}

struct ClipCase {
  const char* name;
  float minSeconds;
  float maxSeconds;
  bool loops;
};

const ClipCase kClips[] = {
    {"PopLow", 0.05f, 0.5f, false},     {"PopHigh", 0.05f, 0.5f, false},
    {"Pop3", 0.05f, 0.5f, false},       {"Pop4", 0.05f, 0.5f, false},
    {"Click", 0.01f, 0.2f, false},      {"CashRegister", 0.3f, 2.0f, false},
    {"WinJingle", 0.5f, 3.0f, false},   {"LoseSting", 0.5f, 3.0f, false},
    {"Swish", 0.1f, 0.6f, false},       {"Fanfare", 0.5f, 2.0f, false},
    {"EngineRev", 0.4f, 1.5f, false},   {"Horn", 0.2f, 1.0f, false},
    {"Sparkle", 0.4f, 1.5f, false},
    {"Music", 8.0f, 16.5f, true},
};

TEST(AudioClipTest, EveryBuiltInClipIsAudibleWithHeadroom) {
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    const AudioClip* clip = AudioClip::Find(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GE(clip->duration(), c.minSeconds);
    EXPECT_LE(clip->duration(), c.maxSeconds);
    EXPECT_GT(Peak(*clip), 0.3);
    EXPECT_LT(Peak(*clip), 0.95);  // room for a few overlapping sounds before clipping
    EXPECT_GT(Rms(*clip), 0.01);
  }
  EXPECT_EQ(AudioClip::BuiltIn().size(), std::size(kClips));
}

TEST(AudioClipTest, EffectsStartAndEndInSilence) {
  for (const ClipCase& c : kClips) {
    if (c.loops) continue;
    SCOPED_TRACE(c.name);
    const auto& s = AudioClip::Find(c.name)->samples();
    // A step at either end is heard as a click.
    EXPECT_LT(std::abs(s.front()) / kFullScale, 0.01);
    EXPECT_LT(std::abs(s.back()) / kFullScale, 0.01);
  }
}

TEST(AudioClipTest, MusicJoinsItsEndToItsStartWithoutAStep) {
  const auto& s = AudioClip::Find("Music")->samples();
  ASSERT_GT(s.size(), 3u);
  // Compare the join with the roughest point inside the loop, in first and second differences:
  // a cut-off note or a jump in level at the join stands far above both.
  auto at = [&](std::size_t i) { return double(s[i % s.size()]); };
  double maxStep = 0.0, maxBend = 0.0;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    maxStep = std::max(maxStep, std::abs(at(i + 1) - at(i)));
    maxBend = std::max(maxBend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
  }
  const std::size_t last = s.size() - 1;
  EXPECT_LE(std::abs(at(0) - at(last)), maxStep);
  EXPECT_LE(std::abs(at(0) - 2 * at(last) + at(last - 1)), maxBend);
  EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(last)), maxBend);
  // The loop does not hide its join in silence: it is still playing there.
  double edgeEnergy = 0.0;
  for (std::size_t i = 0; i < 2205; ++i) edgeEnergy += at(i) * at(i) + at(last - i) * at(last - i);
  EXPECT_GT(std::sqrt(edgeEnergy / 4410) / kFullScale, 0.01);
}

TEST(AudioClipTest, PopHighIsPitchedAbovePopLow) {
  const AudioClip& low = *AudioClip::Find("PopLow");
  const AudioClip& high = *AudioClip::Find("PopHigh");
  const std::size_t window = 2205;  // the first 50 ms, where the pops ring
  EXPECT_GT(CrossingsPerSecond(high, 0, window), 1.5 * CrossingsPerSecond(low, 0, window));
}

TEST(AudioClipTest, UnknownNameFindsNothing) {
  EXPECT_EQ(AudioClip::Find("NoSuchClip"), nullptr);
  EXPECT_EQ(AudioClip::Find(""), nullptr);
  EXPECT_EQ(AudioClip::Find("poplow"), nullptr);
}

TEST(AudioClipTest, DurationOfDegenerateClipsIsZero) {
  EXPECT_EQ(AudioClip("Empty", 44100, {}).duration(), 0.0f);
  EXPECT_EQ(AudioClip("NoRate", 0, {1, 2, 3}).duration(), 0.0f);
  EXPECT_FLOAT_EQ(AudioClip("Half", 4, {1, 2}).duration(), 0.5f);
}

}  // namespace
}  // namespace engine
