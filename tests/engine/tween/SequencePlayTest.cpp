/*
 * Checks how a sequence places tweens, intervals and callbacks on one timeline and plays them
 * frame by frame. A typical test builds a sequence on a scene object, advances the engine by a
 * known number of 1/60 s frames, and compares positions, callback counts or logged event names
 * with values worked out by hand. Several tests share the fixture's `events` log, which callbacks
 * made by Note and tweens wrapped by Noted append to. Probe tables hold absolute frame numbers, so
 * their loops advance by the difference from the previous probe and need ascending order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SequenceFixture.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::kFrame;
using tween_test::Level;
using tween_test::SequenceTest;
using Events = std::vector<std::string>;

namespace {

struct Probe {
  int frame;  // of 1/60 s since the sequence was made
  glm::vec3 position;
  float scale;
  float level;
  Events callbacks;  // the sequence's own callbacks run so far, in order
};

TEST_F(SequenceTest, StandardLayoutShowsEachStepAtItsTime) {
  Transform& mover = NewObject();
  Level& level = NewObject().gameObject().AddComponent<Level>();
  const Sequence s = Standard(mover, level);
  const std::vector<Probe> probes = {
      {0, {0, 0, 0}, 1.0f, 0.0f, {}},  // nothing moves before the first tween phase
      {6, {1, 0, 0}, 1.4f, 0.0f, {}},
      {15, {2.5f, 0, 0}, 2.0f, 0.0f, {}},
      {30, {5, 0, 0}, 3.0f, 0.5f, {}},
      {45, {7.5f, 0, 0}, 3.0f, 1.0f, {}},
      {47, {7.8333f, 0, 0}, 3.0f, 1.0f, {}},
      {48, {8, 0, 0}, 3.0f, 1.0f, {"mid"}},
      {60, {10, 0, 0}, 3.0f, 1.0f, {"mid"}},
      {90, {10, 0, 0}, 3.0f, 1.0f, {"mid"}},  // the interval: rise has not begun
      {120, {10, 2.5f, 0}, 3.0f, 1.0f, {"mid"}},
      {149, {10, 4.9167f, 0}, 3.0f, 1.0f, {"mid"}},
      {150, {10, 5, 0}, 3.0f, 1.0f, {"mid", "end"}},
      {240, {10, 5, 0}, 3.0f, 1.0f, {"mid", "end"}},
  };
  int frame = 0;
  for (const Probe& p : probes) {
    // The first probe is at frame 0, so nothing is stepped and the state right after construction
    // is checked.
    Frames(p.frame - frame);
    frame = p.frame;
    // The probes share the same assertions, so a failure needs the frame number to tell them
    // apart.
    SCOPED_TRACE(testing::Message() << "frame " << p.frame);
    ExpectNear(mover.position(), p.position);
    EXPECT_NEAR(mover.localScale().x, p.scale, 1e-4f);
    EXPECT_NEAR(level.value, p.level, 1e-4f);
    // The steps log into `events` as well, so the sequence's own two names are picked out before
    // comparing.
    Events ours;
    for (const std::string& e : events)
      if (e == "mid" || e == "end") ours.push_back(e);
    EXPECT_EQ(ours, p.callbacks);
    // A handle of the sequence and of its steps answers like one of a tween, for awaiting.
    EXPECT_EQ(s.IsActive(), p.frame < 150);
    // The x move reaches its end at frame 60, yet its handle stays active until the whole sequence
    // ends at frame 150.
    EXPECT_EQ(move.IsActive(), p.frame < 150);
  }
}

TEST_F(SequenceTest, StepsReportTheirOwnEndsInTimelineOrderAndEndWithTheSequence) {
  Transform& mover = NewObject();
  Level& level = NewObject().gameObject().AddComponent<Level>();
  Standard(mover, level);
  Frames(150);
  // Step and complete are logged at a step's own end time, while the kills wait for the sequence:
  // scale finishes at 0.5 s, but its kill comes after "seq.complete" at 2.5 s.
  EXPECT_EQ(events, (Events{"scale.step", "scale.complete", "fill.step", "fill.complete",
                            "mid", "move.step", "move.complete", "rise.step", "rise.complete",
                            "end", "seq.step", "seq.complete", "scale.kill", "fill.kill",
                            "move.kill", "rise.kill", "seq.kill"}));
}

// The second long frame covers 0.25 to 0.5 s. Within it lie the two callbacks at 0.3, the move's
// end at 0.1 + 0.3 = 0.4 and the callback at 0.45, so time decides the order although 0.45 was
// inserted first. The callback at 0.6 is not reached.
TEST_F(SequenceTest, EventsWithinOneLongFrameRunInTheOrderOfTheirTimes) {
  Transform& mover = NewObject();
  const Sequence s = Tweens::NewSequence();
  s.InsertCallback(0.45f, Note("at 0.45"));
  s.Insert(0.1f, Noted(Linear(Tweens::Move(mover, glm::vec3(4, 0, 0), 0.3f)), "move"));
  s.InsertCallback(0.3f, Note("at 0.3"));
  s.InsertCallback(0.3f, Note("also at 0.3"));  // ties keep the order they were added in
  s.InsertCallback(0.6f, Note("at 0.6"));
  Application::Step(0.25f);
  // The move has been running since 0.1 s, but it logs nothing before its end.
  EXPECT_TRUE(events.empty());
  Application::Step(0.25f);
  EXPECT_EQ(events, (Events{"at 0.3", "also at 0.3", "move.step", "move.complete", "at 0.45"}));
  EXPECT_EQ(mover.position(), glm::vec3(4, 0, 0));
}

TEST_F(SequenceTest, StepStartingWhereAnotherEndsStartsFromItsEndValue) {
  Transform& mover = NewObject();
  const Sequence s = Tweens::NewSequence()
                         .Append(Linear(Tweens::Move(mover, glm::vec3(6, 0, 0), 0.5f)))
                         .Append(Linear(Tweens::Move(mover, glm::vec3(6, 0, 9), 0.5f)));
  // 35 frames are 0.5833 s, so the second move is 0.0833 / 0.5 = 1/6 of the way and z is 9 / 6 =
  // 1.5. Had it taken x = 0 as its start, x would be 1 here instead of 6.
  Frames(35);  // both halves of one frame: the second reads x = 6 as its start
  ExpectNear(mover.position(), glm::vec3(6, 0, 1.5f));
  Frames(25);
  EXPECT_EQ(mover.position(), glm::vec3(6, 0, 9));
}

struct OrderCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and use only
  // characters that gtest accepts there.
  const char* name;
  int loops;
  int frames;  // of a 0.1 s linear move, 6 frames a loop
  Events expected;
};

class TweenCallbackOrder : public SequenceTest, public testing::WithParamInterface<OrderCase> {};

// The delay takes 2 frames and a loop 6, so the first loop ends at frame 8 and the second at frame
// 14.
TEST_P(TweenCallbackOrder, UpdateStepCompleteKill) {
  const OrderCase& c = GetParam();
  Transform& t = NewObject();
  // The final argument adds the per-frame updates to the log.
  Noted(Tweens::Move(t, glm::vec3(1, 0, 0), 0.1f).SetLoops(c.loops).SetDelay(2 * kFrame), "t",
        true);
  Frames(c.frames);
  // Compares just the end of the log: at frame 8 it holds six updates and a step, of which the
  // last two entries count. The min keeps the iterator in range when fewer events were logged than
  // expected.
  Events tail(events.end() - std::min(events.size(), c.expected.size()), events.end());
  EXPECT_EQ(tail, c.expected);
  // The longest case is over at frame 14, so by now the tween has ended in each case and the
  // totals are final.
  Frames(30);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.kill"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.step"), c.loops);
}

INSTANTIATE_TEST_SUITE_P(
    TweenCallbackOrders, TweenCallbackOrder,
    testing::Values(OrderCase{"NothingDuringTheDelay", 1, 2, {}},
                    OrderCase{"UpdateEveryFrame", 1, 4, {"t.update", "t.update"}},
                    OrderCase{"StepAtTheEndOfEachLoop", 2, 8, {"t.update", "t.step"}},
                    OrderCase{"AllFourAtTheEnd", 2, 14,
                              {"t.update", "t.step", "t.complete", "t.kill"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

class LastUpdate : public SequenceTest, public testing::WithParamInterface<bool> {};

// What OnUpdate reads from IsActive() frame by frame, for a tween of three frames on its own or
// as a sequence's only step: whoever waits on the handle sees the end in the last update.
TEST_P(LastUpdate, SeesTheTweenAlreadyEnded) {
  Transform& t = NewObject();
  Tween tween = Linear(Tweens::Move(t, glm::vec3(1, 0, 0), 3 * kFrame));
  // From here the handle refers to the sequence, so the callback and IsActive() below belong to
  // the parent and not to the step.
  if (GetParam()) tween = Tweens::NewSequence().Append(tween);
  std::vector<bool> active;
  tween.OnUpdate([&] { active.push_back(tween.IsActive()); });
  // The two frames past the end show that no further update arrives, since the list must hold
  // exactly three entries.
  Frames(5);
  EXPECT_EQ(active, (std::vector<bool>{true, true, false}));
}

INSTANTIATE_TEST_SUITE_P(LastUpdates, LastUpdate, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Sequence" : "Tween";
                         });

struct LoopProbe {
  int frame;
  glm::vec3 position;
  int calls;  // of the callback at 0.5 s
};

struct LoopCase {
  const char* name;
  LoopType type;
  std::vector<LoopProbe> probes;
  // Loop ends over the whole run; a yoyo's way back counts as a loop of its own.
  int stepCompletes;
};

class SequenceLoops : public SequenceTest, public testing::WithParamInterface<LoopCase> {};

// Two loops of: x 0 -> 10 over 0..1 s, then y 0 -> 4 over 1..2 s, a callback at 0.5 s.
TEST_P(SequenceLoops, RestartReplaysFromTheStartValuesYoyoPlaysBack) {
  const LoopCase& c = GetParam();
  Transform& t = NewObject();
  int calls = 0, stepCompletes = 0, completes = 0;
  const Sequence s = Tweens::NewSequence()
                         .Append(Linear(Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)))
                         .Append(Linear(Tweens::Move(t, glm::vec3(10, 4, 0), 1.0f)))
                         .InsertCallback(0.5f, [&] { ++calls; });
  s.SetLoops(2, c.type).OnStepComplete([&] { ++stepCompletes; }).OnComplete([&] { ++completes; });
  int frame = 0;
  for (const LoopProbe& p : c.probes) {
    Frames(p.frame - frame);
    frame = p.frame;
    SCOPED_TRACE(testing::Message() << "frame " << p.frame);
    ExpectNear(t.position(), p.position, 1e-3f);
    EXPECT_EQ(calls, p.calls);
  }
  EXPECT_EQ(stepCompletes, c.stepCompletes);
  // The last probe lies one second past the end at frame 240, so a second completion would be
  // counted here.
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

// A loop lasts 2 s, so frame 150 is 0.5 s into the second one. A restart is then back at x = 5, y
// = 0 and has called back again, while a yoyo runs backwards from 2 s and stands at 1.5 s on the
// timeline, with x = 10 and y = 2.
INSTANTIATE_TEST_SUITE_P(
    SequenceLoopTypes, SequenceLoops,
    testing::Values(
        LoopCase{"Restart",
                 LoopType::Restart,
                 {{30, {5, 0, 0}, 1},
                  {90, {10, 2, 0}, 1},
                  {150, {5, 0, 0}, 2},
                  {210, {10, 2, 0}, 2},
                  {240, {10, 4, 0}, 2},
                  {300, {10, 4, 0}, 2}},
                 2},
        // Incremental has no single change to add for a sequence: it restarts.
        LoopCase{"IncrementalRestarts",
                 LoopType::Incremental,
                 {{150, {5, 0, 0}, 2}, {240, {10, 4, 0}, 2}},
                 2},
        LoopCase{"Yoyo",
                 LoopType::Yoyo,
                 {{30, {5, 0, 0}, 1},
                  {150, {10, 2, 0}, 1},  // on the way back: callbacks stay quiet
                  {210, {5, 0, 0}, 1},
                  {240, {0, 0, 0}, 1},
                  {300, {0, 0, 0}, 1}},
                 2}),
    [](const testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

TEST_F(SequenceTest, EndlessSequenceKeepsLooping) {
  Transform& t = NewObject();
  int calls = 0;
  const Sequence s = Tweens::NewSequence()
                         .Append(Linear(Tweens::Move(t, glm::vec3(6, 0, 0), 0.5f)))
                         .AppendCallback([&] { ++calls; });
  s.SetLoops(-1);
  // 615 frames are 10.25 s: twenty loops of 0.5 s, each ending in the callback, plus 0.25 s, which
  // is half of the move and gives x = 3.
  Frames(60 * 10 + 15);
  EXPECT_EQ(calls, 20);
  ExpectNear(t.position(), glm::vec3(3, 0, 0));
  EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, DelayedRealTimeSequenceIgnoresTheTimeScale) {
  Transform& t = NewObject();
  const Sequence s = Tweens::NewSequence()
                         .PrependInterval(0.25f)
                         .Append(Linear(Tweens::Move(t, glm::vec3(8, 0, 0), 1.0f)));
  // SetUpdate(true) puts the sequence on unscaled time, so it advances although the time scale is
  // set to zero below.
  s.SetDelay(0.25f).SetUpdate(true);
  Time::SetTimeScale(0.0f);
  // Delay and interval add up to 0.5 s, or 30 frames, so frame 29 still falls inside them.
  Frames(29);
  EXPECT_EQ(t.position(), glm::vec3(0, 0, 0));  // delay and prepended interval
  Frames(1);
  Frames(30);
  ExpectNear(t.position(), glm::vec3(4, 0, 0));
  s.Pause();
  // Time spent paused must not count: after Play the remaining half of the move still takes its
  // full 30 frames.
  Frames(30);
  ExpectNear(t.position(), glm::vec3(4, 0, 0));
  s.Play();
  Frames(30);
  EXPECT_EQ(t.position(), glm::vec3(8, 0, 0));
}

TEST_F(SequenceTest, EasedSequenceEasesItsWholeTimeline) {
  Transform& t = NewObject();
  Tweens::NewSequence()
      .Append(Linear(Tweens::Move(t, glm::vec3(1, 0, 0), 1.0f)))
      .Append(Linear(Tweens::Move(t, glm::vec3(1, 1, 0), 1.0f)))
      .SetEase(EaseType::OutQuad);
  Frames(60);  // out-quad at half time is three quarters of the way: 1.5 s into the timeline
  // At 1.5 s the first move is complete and the second is halfway through its one second.
  ExpectNear(t.position(), glm::vec3(1, 0.5f, 0));
}

// Outer: z +5 over 0..1 s, then the inner sequence twice as a yoyo (2 s a loop, 1..5 s).
// Inner: x +10, then y +10, 1 s each, a callback at its end.
TEST_F(SequenceTest, NestedSequencePlaysAsOneStepOfItsParent) {
  Transform& t = NewObject();
  // Relative steps add to wherever the object stands when they start, so the inner sequence keeps
  // the z = 5 left by the outer step.
  const auto by = [&t](glm::vec3 change) {
    return Linear(Tweens::Move(t, change, 1.0f).SetRelative());
  };
  const Sequence inner = Tweens::NewSequence()
                             .Append(by({10, 0, 0}))
                             .Append(by({0, 10, 0}))
                             .AppendCallback(Note("inner end"));
  inner.SetLoops(2, LoopType::Yoyo);
  Noted(inner, "inner");
  const Sequence outer = Tweens::NewSequence().Append(by({0, 0, 5})).Append(inner);
  // Inner time is outer time minus 1 s. Frame 150 is 2.5 s, so 1.5 s inside: x done, y halfway.
  // The turn comes at frame 180, and frame 270 is 4.5 s, 1.5 s into the way back, where y is
  // undone and x is at 5.
  const struct {
    int frame;
    glm::vec3 position;
    Events events;
  } probes[] = {
      {30, {0, 0, 2.5f}, {}},
      {90, {5, 0, 5}, {}},
      {150, {10, 5, 5}, {}},
      {180, {10, 10, 5}, {"inner end", "inner.step"}},
      {210, {10, 5, 5}, {"inner end", "inner.step"}},  // the inner's way back
      {270, {5, 0, 5}, {"inner end", "inner.step"}},
      {300, {0, 0, 5}, {"inner end", "inner.step", "inner.step", "inner.complete", "inner.kill"}},
  };
  int frame = 0;
  for (const auto& p : probes) {
    Frames(p.frame - frame);
    frame = p.frame;
    SCOPED_TRACE(testing::Message() << "frame " << p.frame);
    ExpectNear(t.position(), p.position, 1e-3f);
    EXPECT_EQ(events, p.events);
    EXPECT_EQ(outer.IsActive(), p.frame < 300);
    // The inner handle is active even at frame 30, before its part has begun, and ends together
    // with its parent.
    EXPECT_EQ(inner.IsActive(), p.frame < 300);
  }
}

}  // namespace
