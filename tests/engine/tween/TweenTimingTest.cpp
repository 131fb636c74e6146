/*
 * Checks when tweens act: their place within a frame, when the start value is read, the frame of
 * completion, delays, clocks, pausing and loops. Time moves only when a case steps the engine, so
 * 60 of the fixture's frames make one second and the expected frames and positions follow by
 * arithmetic. Most of the moves are linear from x = 0 to x = 10 in 1 s, which makes x ten times
 * the tween's elapsed seconds. The parameterized cases keep such expected numbers in tables beside
 * the settings that produce them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::TweenTest;

namespace {

using tween_test::OutQuad;

class TweenTiming : public TweenTest {};

TEST_F(TweenTiming, MoveFollowsTheDefaultEaseFrameByFrame) {
  const glm::vec3 start(1, 0, 1), end(7, 0, -2);
  Transform& t = NewObject(start);
  Tweens::Move(t, end, 1.0f);
  EXPECT_EQ(t.position(), start);  // nothing moves before the first frame

  int frame = 0;
  for (int probe : {1, 15, 30, 45, 59}) {
    // The probes rise, so only the difference from the last one is stepped.
    Frames(probe - frame);
    frame = probe;
    SCOPED_TRACE(testing::Message() << "frame " << probe);
    // At frame 30 the ease is 0.75, so x is 1 + 6 * 0.75 = 5.5 and z is 1 - 3 * 0.75 = -1.25.
    ExpectNear(t.position(), start + (end - start) * static_cast<float>(OutQuad(probe / 60.0)));
  }
  Frames(1);
  EXPECT_EQ(t.position(), end);  // exactly on the end, not a rounding away
  Frames(30);
  EXPECT_EQ(t.position(), end);
}

/// Records the x it sees in Update and in LateUpdate.
class PhaseProbe : public Behaviour {
public:
  // Starts at -1, a position the tween never gives, so a callback that did not run is noticed.
  float inUpdate = -1, inLateUpdate = -1;
  void Update() override { inUpdate = transform().position().x; }
  void LateUpdate() override { inLateUpdate = transform().position().x; }
};

TEST_F(TweenTiming, RunsBetweenUpdateAndLateUpdate) {
  Transform& t = NewObject();
  auto& probe = t.gameObject().AddComponent<PhaseProbe>();
  // Sixty units in sixty frames make one unit a frame, so the x a phase sees tells how many tween
  // steps came before it.
  Tweens::Move(t, glm::vec3(60, 0, 0), 1.0f).SetEase(EaseType::Linear);
  Frames(1);
  EXPECT_FLOAT_EQ(probe.inUpdate, 0.0f);
  EXPECT_NEAR(probe.inLateUpdate, 1.0f, 1e-4f);
  Frames(1);
  // Update still sees the last frame's value, while LateUpdate already sees this frame's.
  EXPECT_NEAR(probe.inUpdate, 1.0f, 1e-4f);
  EXPECT_NEAR(probe.inLateUpdate, 2.0f, 1e-4f);
}

TEST_F(TweenTiming, StartValueIsReadWhenTheTweenStarts) {
  const glm::vec3 end(10, 0, 0);
  Transform& delayed = NewObject();
  Transform& immediate = NewObject();
  Tweens::Move(delayed, end, 1.0f).SetDelay(0.5f);
  Tweens::Move(immediate, end, 1.0f);
  immediate.SetPosition(glm::vec3(4, 0, 0));  // before its first frame: this is its start

  Frames(15);
  delayed.SetPosition(glm::vec3(2, 0, 0));  // during the delay: this becomes its start
  // 29 frames in all, one short of the 30 that make up the delay.
  Frames(14);
  ExpectNear(delayed.position(), glm::vec3(2, 0, 0));  // still waiting

  Frames(31);  // 0.5 s past the delay
  // Starting from 2, not from the 0 it had when created: 2 + 8 * 0.75 = 8.
  ExpectNear(delayed.position(), glm::vec3(2 + 8 * OutQuad(0.5), 0, 0));
  ExpectNear(immediate.position(), glm::vec3(10, 0, 0));
}

// The tween completes in frame (delay + duration) * 60, but not before the first one stepped.
struct CompletionCase {
  float duration;
  float delay;
  int completeFrame;
};

class TweenCompletion : public TweenTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(TweenCompletion, OnCompleteRunsOnceOnTheLastFrame) {
  const CompletionCase c = GetParam();
  Transform& t = NewObject();
  std::vector<int> calls;
  // The callback refers to this counter, and the loop sets it before stepping, so a call records
  // the frame being run. The 60 extra frames would show a second call.
  int frame = 0;
  const Tween tween = Tweens::Move(t, glm::vec3(1, 2, 3), c.duration)
                          .SetDelay(c.delay)
                          .OnComplete([&] { calls.push_back(frame); });
  for (frame = 1; frame <= c.completeFrame + 60; ++frame) {
    Frames(1);
    // By the end of the completing frame's step the handle is no longer active.
    EXPECT_EQ(tween.IsActive(), frame < c.completeFrame) << "frame " << frame;
  }
  EXPECT_EQ(calls, std::vector<int>{c.completeFrame});
  EXPECT_EQ(t.position(), glm::vec3(1, 2, 3));
}

// Delay and duration add up: 0.25 s + 0.5 s is frame 45. With both at zero the tween still waits
// for the first step, hence frame 1.
INSTANTIATE_TEST_SUITE_P(TweenCompletionFrames, TweenCompletion,
                         testing::Values(CompletionCase{1.0f, 0.0f, 60},
                                         CompletionCase{0.5f, 0.25f, 45},
                                         CompletionCase{0.0f, 0.0f, 1},
                                         CompletionCase{0.0f, 1.0f, 60}));

// A delay runs on the same clock as its tween, so a game-time tween at scale 0 never gets past it.
struct ClockCase {
  float timeScale;
  bool realtime;
  float delay;
  float expectedX;  // after 30 frames of a linear 1 s tween from 0 to 10
};

class TweenClock : public TweenTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, GameTimeFollowsTheTimeScaleRealTimeDoesNot) {
  const ClockCase c = GetParam();
  Transform& t = NewObject();
  Time::SetTimeScale(c.timeScale);
  Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)
      .SetEase(EaseType::Linear)
      .SetUpdate(c.realtime)
      .SetDelay(c.delay);
  Frames(30);
  EXPECT_NEAR(t.position().x, c.expectedX, 1e-3f);
}

// In the last case 0.5 s of real time are 0.25 s of game time; the delay takes 0.125 s and the
// remaining 0.125 s give 1.25. The real-time case with a 0.25 s delay has 0.25 s left and reaches
// 2.5.
INSTANTIATE_TEST_SUITE_P(TweenClocks, TweenClock,
                         testing::Values(ClockCase{0.0f, false, 0.0f, 0.0f},
                                         ClockCase{0.0f, true, 0.0f, 5.0f},
                                         ClockCase{0.0f, true, 0.25f, 2.5f},
                                         ClockCase{0.0f, false, 0.25f, 0.0f},
                                         ClockCase{0.5f, false, 0.0f, 2.5f},
                                         ClockCase{0.5f, true, 0.0f, 5.0f},
                                         ClockCase{0.5f, false, 0.125f, 1.25f}));

TEST_F(TweenTiming, FrozenGameTweenResumesWhenTimeRuns) {
  Transform& t = NewObject();
  Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f).SetEase(EaseType::Linear);
  Frames(15);
  Time::SetTimeScale(0.0f);
  // Two seconds, longer than the whole tween, so any game time leaking through would show.
  Frames(120);
  EXPECT_NEAR(t.position().x, 2.5f, 1e-3f);
  Time::SetTimeScale(1.0f);
  Frames(15);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
}

TEST_F(TweenTiming, PauseHoldsThePlaceAndPlayResumes) {
  Transform& t = NewObject();
  const Tween tween = Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f).SetEase(EaseType::Linear);
  Frames(30);
  tween.Pause();
  // Pausing keeps the tween alive: active, but not playing.
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  Frames(90);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
  tween.Play();
  EXPECT_TRUE(tween.IsPlaying());
  Frames(15);
  EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);
}

TEST_F(TweenTiming, RelativeEndIsAnOffsetFromTheStart) {
  Transform& t = NewObject(glm::vec3(2, 1, 0));
  Tweens::Move(t, glm::vec3(3, 0, -1), 0.5f).SetRelative().SetDelay(0.1f);
  Frames(3);
  t.SetPosition(glm::vec3(0, 5, 0));  // the offset applies to where it is when it starts
  // The start is read after the 0.1 s delay, so the end is (0, 5, 0) + (3, 0, -1). An end fixed at
  // creation would have been (5, 1, -1).
  Frames(60);
  ExpectNear(t.position(), glm::vec3(3, 5, -1));
}

struct TweenLoopProbe {
  int frame;
  float x;
};

// The probes must be in rising frame order, as the test moves to the next one only when the
// current one's frame comes up.
struct TweenLoopCase {
  const char* name;
  LoopType type;
  int count;
  std::vector<TweenLoopProbe> probes;  // a linear 1 s tween from x = 0 to x = 10
  int completeFrame;
  float endX;
};

class TweenLoops : public TweenTest, public testing::WithParamInterface<TweenLoopCase> {};

TEST_P(TweenLoops, PositionsAtChosenFramesAndCompletion) {
  const TweenLoopCase& c = GetParam();
  Transform& t = NewObject();
  // Frames count from 1, so 0 means it never completed.
  int completedAt = 0;
  int frame = 0;
  Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)
      .SetEase(EaseType::Linear)
      .SetLoops(c.count, c.type)
      .OnComplete([&] { completedAt = frame; });
  std::size_t next = 0;
  for (frame = 1; frame <= c.completeFrame + 30; ++frame) {
    Frames(1);
    if (next < c.probes.size() && c.probes[next].frame == frame) {
      EXPECT_NEAR(t.position().x, c.probes[next].x, 1e-3f) << "frame " << frame;
      ++next;
    }
  }
  // The loop runs 30 frames past the end, so a late or repeated completion would leave another
  // number here.
  EXPECT_EQ(completedAt, c.completeFrame);
  EXPECT_NEAR(t.position().x, c.endX, 1e-5f);
}

// At frame 75 the second loop is a quarter done: Restart is at 2.5, Yoyo on its way back at 7.5.
// An even number of Yoyo loops ends at the start, an odd one at the end. Incremental adds 10 a
// loop, so frame 165 (2.75 loops) gives 27.5.
INSTANTIATE_TEST_SUITE_P(
    TweenLoopTypes, TweenLoops,
    testing::Values(
        TweenLoopCase{"Restart", LoopType::Restart, 3, {{30, 5}, {75, 2.5f}, {150, 5}}, 180, 10},
        TweenLoopCase{"Yoyo", LoopType::Yoyo, 2, {{30, 5}, {75, 7.5f}, {105, 2.5f}}, 120, 0},
        TweenLoopCase{"YoyoOdd", LoopType::Yoyo, 3, {{75, 7.5f}, {150, 5}}, 180, 10},
        TweenLoopCase{"Incremental", LoopType::Incremental, 3, {{30, 5}, {90, 15}, {165, 27.5f}}, 180,
                 30}),
    [](const testing::TestParamInfo<TweenLoopCase>& info) { return info.param.name; });

struct EndlessCase {
  LoopType type;
  float expectedX;  // after 1000.5 s of a linear 1 s tween from 0 to 10
};

class TweenEndless : public TweenTest, public testing::WithParamInterface<EndlessCase> {};

TEST_P(TweenEndless, StillGoingAfterAThousandLoops) {
  Transform& t = NewObject();
  bool completed = false;
  // A loop count of -1 has no end, so OnComplete must not run.
  const Tween tween = Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)
                          .SetEase(EaseType::Linear)
                          .SetLoops(-1, GetParam().type)
                          .OnComplete([&] { completed = true; });
  // 4002 steps of 0.25 s are 1000.5 s. A quarter has an exact float form, so adding it up brings
  // no rounding drift.
  for (int i = 0; i < 4002; ++i) Application::Step(0.25f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_NEAR(t.position().x, GetParam().expectedX, 0.01f);
}

// Half a loop gives 5. Yoyo has done an even 1000 loops and so runs forward again; Incremental has
// gained 1000 * 10 on top.
INSTANTIATE_TEST_SUITE_P(TweenEndlessLoops, TweenEndless,
                         testing::Values(EndlessCase{LoopType::Restart, 5},
                                         EndlessCase{LoopType::Yoyo, 5},
                                         EndlessCase{LoopType::Incremental, 10005}));

}  // namespace
