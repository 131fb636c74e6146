/*
 * Pins what ending a tween or a sequence early does to values and callbacks. Most cases build a
 * timeline, play it partway in frames of 1/60 s, end it, and compare positions and the events list
 * written by the Note and Noted helpers. They then play on for longer than the timeline had left,
 * to show that an ended tween writes nothing and calls nothing more. Killing with true completes
 * what is left, while a plain kill leaves the values where they are; both run OnKill. The last
 * suite covers refused input, which must log one line and leave other sequences alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SequenceFixture.hpp"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::Level;
using tween_test::SequenceTest;
using Events = std::vector<std::string>;

namespace {

// One way of ending the standard layout, with the state it must leave behind.
struct SequenceKillCase {
  const char* name;
  std::function<void(const Sequence&, Transform& mover)> kill;
  glm::vec3 position;
  float level;
  Events events;  // from the kill on
};

class SequenceKill : public SequenceTest, public testing::WithParamInterface<SequenceKillCase> {};

// Half a second into the standard layout: move and fill halfway, scale just done, rise not begun.
TEST_P(SequenceKill, CompletingPlaysEverythingLeftInTimelineOrderStoppingAppliesNothing) {
  const SequenceKillCase& c = GetParam();
  Transform& mover = NewObject();
  // The level sits on an object of its own, so a kill aimed at the mover reaches the fill only
  // through the sequence.
  Level& level = NewObject().gameObject().AddComponent<Level>();
  const Sequence s = Standard(mover, level, &mover);
  // 30 frames are 0.5 s: the mover is at x = 5, and the level at (0.5 - 0.25) / 0.5 = 0.5.
  Frames(30);
  // Drops what has already been noted, such as the scale's step and complete, so the lists below
  // start at the kill.
  events.clear();
  c.kill(s, mover);
  EXPECT_FALSE(s.IsActive());
  // A step that has not begun must end with its sequence too, or it could later start on its own.
  EXPECT_FALSE(rise.IsActive());
  // The second round looks again 2.5 s later, the length of the whole layout, so a late write or a
  // repeated callback would show.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "right after the kill" : "a while later");
    ExpectNear(mover.position(), c.position);
    EXPECT_NEAR(mover.localScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(level.value, c.level, 1e-4f);
    EXPECT_EQ(events, c.events);
    Frames(150);
    s.Kill(true);  // ended handles stay harmless
  }
}

// The steps finish in timeline order: fill at 0.75 s, "mid" at 0.8, move at 1.0, rise and "end" at
// 2.5. The kill callbacks wait until the sequence has completed, and the scale's is among them
// although that step finished before the kill.
const Events kCompleted = {"fill.step", "fill.complete", "mid",         "move.step",
                           "move.complete", "rise.step", "rise.complete", "end",
                           "seq.step",  "seq.complete", "scale.kill",  "fill.kill",
                           "move.kill", "rise.kill",    "seq.kill"};
// A plain stop runs no step or complete callback, yet each tween of the sequence still gets its
// OnKill, even rise, which never began.
const Events kStopped = {"scale.kill", "fill.kill", "move.kill", "rise.kill", "seq.kill"};

INSTANTIATE_TEST_SUITE_P(
    SequenceKills, SequenceKill,
    testing::Values(
        SequenceKillCase{"Completing", [](const Sequence& s, Transform&) { s.Kill(true); },
                         {10, 5, 0}, 1.0f, kCompleted},
        SequenceKillCase{"Stopping", [](const Sequence& s, Transform&) { s.Kill(); },
                         {5, 0, 0}, 0.5f, kStopped},
        // The mover is the sequence's target and that of three of its steps: the sequence ends
        // them, in its own order.
        SequenceKillCase{"ItsTargetCompleting",
                         [](const Sequence&, Transform& mover) { Tweens::Kill(mover, true); },
                         {10, 5, 0}, 1.0f, kCompleted},
        SequenceKillCase{"ItsTargetStopping",
                         [](const Sequence&, Transform& mover) { Tweens::Kill(mover); },
                         {5, 0, 0}, 0.5f, kStopped}),
    [](const testing::TestParamInfo<SequenceKillCase>& info) { return info.param.name; });

struct LoopedKillCase {
  const char* name;
  // -1 means endless.
  int loops;
  LoopType type;
  int framesBeforeKill;
  // The mover's x once the kill has completed: 10 at the timeline's end, 0 at its start.
  float x;
  Events events;  // from the kill on
};

class LoopedSequenceKill : public SequenceTest,
                           public testing::WithParamInterface<LoopedKillCase> {};

// A loop of 1 s: a callback at its start, x 0 -> 10, a callback halfway.
TEST_P(LoopedSequenceKill, CompletingRunsEachCallbackOnceForWhatIsLeft) {
  const LoopedKillCase& c = GetParam();
  Transform& t = NewObject();
  const Sequence s = Tweens::NewSequence()
                         .AppendCallback(Note("start"))
                         .Append(Noted(Linear(Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)), "x"))
                         .InsertCallback(0.5f, Note("half"));
  s.SetLoops(c.loops, c.type);
  Noted(s, "seq");
  // 80 frames are 1.33 s, a third into the second loop; 20 frames are a third into the first.
  Frames(c.framesBeforeKill);
  events.clear();
  s.Kill(true);
  EXPECT_NEAR(t.position().x, c.x, 1e-4f);
  EXPECT_EQ(events, c.events);
  Frames(120);
  // Compared again after 2 s more, which would expose a loop that kept playing.
  EXPECT_EQ(events, c.events);
}

// The step's own step and complete callbacks are missing because the way back does not run them;
// its OnKill still comes, once, when the sequence ends.
const Events kLoopEnds = {"seq.step", "seq.complete", "x.kill", "seq.kill"};

INSTANTIATE_TEST_SUITE_P(
    LoopedSequenceKills, LoopedSequenceKill,
    testing::Values(
        // A third into the second of three loops: the rest of that loop, then the end.
        LoopedKillCase{"RestartMidLoop", 3, LoopType::Restart, 80, 10.0f,
                       {"half", "x.step", "x.complete", "seq.step", "seq.complete", "x.kill",
                        "seq.kill"}},
        LoopedKillCase{"YoyoForwardEndingAtTheEnd", 3, LoopType::Yoyo, 20, 10.0f,
                       {"half", "x.step", "x.complete", "seq.step", "seq.complete", "x.kill",
                        "seq.kill"}},
        // On the way back of the last loop: back to the start, where nothing is called.
        LoopedKillCase{"YoyoBackwardEndingAtTheStart", 2, LoopType::Yoyo, 80, 0.0f, kLoopEnds},
        // On the way back, with a last loop forward still to come: it plays through.
        LoopedKillCase{"YoyoBackwardEndingAtTheEnd", 3, LoopType::Yoyo, 80, 10.0f,
                       {"start", "half", "x.step", "x.complete", "seq.step", "seq.complete",
                        "x.kill", "seq.kill"}},
        LoopedKillCase{"EndlessEndsItsLoop", -1, LoopType::Restart, 80, 10.0f,
                       {"half", "x.step", "x.complete", "seq.step", "seq.complete", "x.kill",
                        "seq.kill"}}),
    [](const testing::TestParamInfo<LoopedKillCase>& info) { return info.param.name; });

TEST_F(SequenceTest, KillingOneStepLeavesTheRestPlaying) {
  Transform& mover = NewObject();
  Level& level = NewObject().gameObject().AddComponent<Level>();
  Standard(mover, level);
  Frames(30);
  fill.Kill(true);  // jumps to its end now; the sequence skips it from here on
  move.Kill();
  EXPECT_NEAR(level.value, 1.0f, 1e-4f);
  Frames(150);
  // Move was stopped at x = 5, and rise is relative, so it adds its 5 on y to that place: (5, 5,
  // 0).
  ExpectNear(mover.position(), glm::vec3(5, 5, 0));
  EXPECT_EQ(std::count(events.begin(), events.end(), "fill.complete"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "move.complete"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "seq.complete"), 1);
  // A step killed by hand has had its OnKill, so the sequence must not call it again when it ends.
  EXPECT_EQ(std::count(events.begin(), events.end(), "move.kill"), 1);
}

TEST_F(SequenceTest, StepWhoseTargetIsDestroyedIsSkippedWhileTheRestGoesOn) {
  Transform& mover = NewObject();
  Level& level = NewObject().gameObject().AddComponent<Level>();
  const Sequence s = Standard(mover, level);
  // 20 frames are 0.33 s: the fill began at 0.25 s and is in progress, and no callback has run
  // yet.
  Frames(20);
  DestroyImmediate(level);  // its memory is gone: nothing may write to it again
  Frames(1);
  // One frame after its target is gone the step has ended with OnKill alone, without step or
  // complete.
  EXPECT_EQ(events, (Events{"fill.kill"}));
  EXPECT_FALSE(fill.IsActive());
  EXPECT_TRUE(s.IsActive());
  Frames(150);
  ExpectNear(mover.position(), glm::vec3(10, 5, 0));
  // The fill's kill stays the only entry from it, while the remaining steps and callbacks run as
  // in an undisturbed play.
  EXPECT_EQ(events, (Events{"fill.kill", "scale.step", "scale.complete", "mid", "move.step",
                            "move.complete", "rise.step", "rise.complete", "end", "seq.step",
                            "seq.complete", "scale.kill", "move.kill", "rise.kill", "seq.kill"}));
}

TEST_F(SequenceTest, SequenceWhoseTargetIsDestroyedEndsSilently) {
  Transform& mover = NewObject();
  Level& level = NewObject().gameObject().AddComponent<Level>();
  // The level is the sequence's own target here, not just that of one step, so losing it ends the
  // whole sequence although the mover still exists.
  const Sequence s = Standard(mover, level, &level);
  Frames(20);
  const glm::vec3 reached = mover.position();
  events.clear();
  DestroyImmediate(level);
  // Already ended before another frame is stepped.
  EXPECT_FALSE(s.IsActive());
  Frames(150);
  EXPECT_EQ(mover.position(), reached);
  // The steps end with their kill callbacks only: nothing is completed, and the mover stays at the
  // position it had reached.
  EXPECT_EQ(events, (Events{"scale.kill", "fill.kill", "move.kill", "rise.kill", "seq.kill"}));
}

class SequenceKilledByItsCallback : public SequenceTest, public testing::WithParamInterface<bool> {
};

// x +10 over 0..1 s, a callback at 1 s that kills the sequence, y +5 over 1..2 s, a callback at
// 2 s.
TEST_P(SequenceKilledByItsCallback, EndsAtOnceAndRunsNothingTwice) {
  const bool complete = GetParam();
  Transform& t = NewObject();
  // Declared before the steps are added because the callback below captures it by reference and
  // kills it while it is playing.
  Sequence s = Tweens::NewSequence();
  Transform& other = NewObject();
  s.Append(Noted(Linear(Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)), "x"))
      .AppendCallback([&, complete] {
        events.push_back("killer");
        // The sequence is killed from inside its own playback. The callback must not be entered
        // again when completing runs what is left, so "killer" is expected once.
        s.Kill(complete);
        s.Kill(true);  // already ended
        Tweens::Move(other, glm::vec3(0, 0, 3), 0.5f);  // starts next frame, on its own
      })
      .Append(Noted(Linear(Tweens::Move(t, glm::vec3(0, 5, 0), 1.0f).SetRelative()), "y"))
      .AppendCallback(Note("after"));
  Noted(s, "seq");
  // 60 frames are 1 s, exactly the moment of the killing callback.
  Frames(60);
  EXPECT_FALSE(s.IsActive());
  // Completing carries y through its relative +5; stopping leaves it at 0 because that step never
  // began.
  ExpectNear(t.position(), complete ? glm::vec3(10, 5, 0) : glm::vec3(10, 0, 0));
  const Events expected =
      complete ? Events{"x.step", "x.complete", "killer", "y.step", "y.complete", "after",
                        "seq.step", "seq.complete", "x.kill", "y.kill", "seq.kill"}
               : Events{"x.step", "x.complete", "killer", "x.kill", "y.kill", "seq.kill"};
  EXPECT_EQ(events, expected);
  Frames(60);
  EXPECT_EQ(events, expected);
  // The tween started inside the callback belongs to no sequence, so it plays out its 0.5 s
  // whichever way the sequence ended.
  EXPECT_EQ(other.position(), glm::vec3(0, 0, 3));
}

INSTANTIATE_TEST_SUITE_P(SequenceCallbackKills, SequenceKilledByItsCallback, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Completing" : "Stopping";
                         });

struct TweenEndCase {
  const char* name;
  std::function<void(const Tween&, Transform&)> end;
  Events events;  // from the end on
};

class TweenEnd : public SequenceTest, public testing::WithParamInterface<TweenEndCase> {};

// Whatever the cause, OnKill runs exactly once and last; step and complete precede it only when
// the tween reaches its end.
TEST_P(TweenEnd, RunsOnKillOnceWhateverEndsIt) {
  const TweenEndCase& c = GetParam();
  Transform& t = NewObject();
  const Tween tween = Noted(Tweens::Move(t, glm::vec3(1, 0, 0), 0.5f), "t");
  Frames(10);
  c.end(tween, t);
  // Longer than the 0.5 s tween, so Finishing, whose end function does nothing, runs out by
  // itself.
  Frames(60);
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    TweenEnds, TweenEnd,
    testing::Values(
        TweenEndCase{"Finishing", [](const Tween&, Transform&) {},
                     {"t.step", "t.complete", "t.kill"}},
        TweenEndCase{"Killed", [](const Tween& tween, Transform&) { tween.Kill(); }, {"t.kill"}},
        TweenEndCase{"KilledCompleting", [](const Tween& tween, Transform&) { tween.Kill(true); },
                     {"t.step", "t.complete", "t.kill"}},
        TweenEndCase{"TargetKilled", [](const Tween&, Transform& t) { Tweens::Kill(t); },
                     {"t.kill"}},
        TweenEndCase{"TargetDestroyed",
                     [](const Tween&, Transform& t) { DestroyImmediate(t.gameObject()); },
                     {"t.kill"}}),
    [](const testing::TestParamInfo<TweenEndCase>& info) { return info.param.name; });

TEST_F(SequenceTest, OnKillMayStartTheNextTween) {
  Transform& t = NewObject();
  // The callback starts a new tween on the same object while the first one is being ended, so the
  // engine has to cope with an addition during a kill.
  const Tween first = Tweens::Move(t, glm::vec3(4, 0, 0), 1.0f).OnKill([&t] {
    Tweens::Move(t, glm::vec3(0, 2, 0), 0.25f);
  });
  Frames(5);
  first.Kill();
  const glm::vec3 stopped = t.position();
  Frames(30);
  // The new target is absolute with x = 0. Reaching it exactly shows that the killed tween, which
  // had moved x above 0, no longer writes to the object.
  EXPECT_EQ(t.position(), glm::vec3(0, 2, 0));
  EXPECT_GT(stopped.x, 0.0f);
}

struct SequenceBadInputCase {
  const char* name;
  // Does the wrong thing with a tween moving the object to x = 1 in 0.5 s.
  std::function<void(Transform&, Tween)> misuse;
  // Only a part of the logged line has to match.
  const char* message;
  std::optional<float> xAfter;  // where that tween leaves the object, on its own or in a sequence
};

class SequenceBadInput : public SequenceTest,
                         public testing::WithParamInterface<SequenceBadInputCase> {};

TEST_P(SequenceBadInput, IsLoggedAndLosesNothing) {
  const SequenceBadInputCase& c = GetParam();
  Transform& t = NewObject();
  Transform& other = NewObject();
  // A working sequence beside it: the refused input must not change its timeline.
  const Sequence witness = Tweens::NewSequence().Append(Tweens::Move(other, glm::vec3(2), 0.5f));
  c.misuse(t, Tweens::Move(t, glm::vec3(1, 0, 0), 0.5f));
  // Some refusals are logged as errors and others as ordinary log lines, so the list that was
  // written to is used.
  const std::vector<std::string>& log = errors.empty() ? logs : errors;
  // An assert, since the next line reads the first entry and would be out of range on an empty
  // log.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(c.message), std::string::npos) << log[0];
  // 1 s is enough for both 0.5 s tweens to finish, whether alone or as a step.
  Frames(60);
  EXPECT_EQ(other.position(), glm::vec3(2));
  EXPECT_FALSE(witness.IsActive());
  // The endless yoyo case gives no value, as such a tween has no final position to check.
  if (c.xAfter) {
    EXPECT_NEAR(t.position().x, *c.xAfter, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SequenceBadInputs, SequenceBadInput,
    testing::Values(
        SequenceBadInputCase{"EndedTween",
                             [](Transform&, Tween tween) {
                               // Killed before it has run a frame, the tween leaves the object at
                               // x = 0.
                               tween.Kill();
                               Tweens::NewSequence().Append(tween);
                             },
                             "Sequence.Append: the tween to add has ended", 0.0f},
        SequenceBadInputCase{"TweenInAnotherSequence",
                             [](Transform&, Tween tween) {
                               Tweens::NewSequence().Append(tween);
                               // The second sequence is refused, and the tween remains a step of
                               // the first, which still takes it to x = 1.
                               Tweens::NewSequence().Join(tween);
                             },
                             "Sequence.Join: the tween is already a step of a sequence", 1.0f},
        SequenceBadInputCase{"ItselfAsStep",
                             [](Transform&, Tween tween) {
                               const Sequence s = Tweens::NewSequence().Append(tween);
                               // Only the self-append is refused; the tween added just before
                               // keeps its place and plays.
                               s.Append(s);
                             },
                             "Sequence.Append: a sequence cannot be a step of itself", 1.0f},
        SequenceBadInputCase{"EndlessTween",
                             [](Transform&, Tween tween) {
                               Tweens::NewSequence().Append(tween.SetLoops(-1, LoopType::Yoyo));
                             },
                             "Sequence.Append: an endless tween has no end", std::nullopt},
        SequenceBadInputCase{"TweenThatAlreadyRan",
                             [](Transform&, Tween tween) {
                               // A frame of zero length moves nothing but counts as having run.
                               // The tween is then refused as a step and carries on alone to x =
                               // 1.
                               Application::Step(0.0f);
                               Tweens::NewSequence().Insert(0.0f, tween);
                             },
                             "Sequence.Insert: the tween has already run on its own", 1.0f},
        SequenceBadInputCase{"SequenceThatAlreadyStarted",
                             [](Transform&, Tween tween) {
                               const Sequence s = Tweens::NewSequence().AppendInterval(1.0f);
                               // The zero-length frame starts the sequence, which closes its
                               // timeline to further steps; the late tween plays by itself.
                               Application::Step(0.0f);
                               s.Append(tween);
                             },
                             "Sequence.Append: the sequence has already started", 1.0f},
        SequenceBadInputCase{"SequenceInsideAnother",
                             [](Transform&, Tween tween) {
                               const Sequence inner = Tweens::NewSequence();
                               Tweens::NewSequence().Append(inner);
                               // Once nested, the inner sequence may no longer grow, since the
                               // outer one has already placed it.
                               inner.Append(tween);
                             },
                             "Sequence.Append: the sequence is already a step of another", 1.0f},
        SequenceBadInputCase{"NegativeInsertTime",
                             [](Transform&, Tween tween) {
                               Tweens::NewSequence().Insert(-1.0f, tween);
                             },
                             "Sequence.Insert: the time must be a finite number of seconds >= 0, "
                             "got -1",
                             1.0f},
        SequenceBadInputCase{"NanInterval",
                             [](Transform&, Tween tween) {
                               // The tween is added before the bad interval, so it shows that a
                               // refused call does not undo the steps that came earlier.
                               Tweens::NewSequence().Append(tween).AppendInterval(std::nanf(""));
                             },
                             "Sequence.AppendInterval: the interval must be a finite number", 1.0f},
        SequenceBadInputCase{"MissingCallback",
                             [](Transform&, Tween tween) {
                               Tweens::NewSequence().Append(tween).InsertCallback(0.1f, nullptr);
                             },
                             "Sequence.InsertCallback: no callback given", 1.0f},
        SequenceBadInputCase{"ReshapingAStep",
                             [](Transform&, Tween tween) {
                               Tweens::NewSequence().Append(tween);
                               // The delay must be ignored as well as logged: with 3 s of delay
                               // the object would still be at 0 after the 1 s played, not at x =
                               // 1.
                               tween.SetDelay(3.0f);
                             },
                             "Tween.SetDelay: the tween is a step of a sequence", 1.0f}),
    [](const testing::TestParamInfo<SequenceBadInputCase>& info) { return info.param.name; });

}  // namespace
