/*
 * Checks how tweens end and what their handles do afterwards: killing with or without completion,
 * destroyed targets, stale and empty handles, callbacks that start or kill tweens, and rejected
 * input. Tests typically start a tween, step 1/60 s frames, interfere with it, then step well past
 * its natural end to show that nothing more happens. Callbacks mostly capture locals by reference,
 * so those locals must outlive the frames that are stepped. Tests of error reporting read the
 * fixture's `errors` list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;
using tween_test::TweenTest;

namespace {

struct KillCase {
  const char* name;
  int loops;
  LoopType type;
  float delay;
  int framesBeforeKill;
  float expectedX;  // a linear 1 s tween by +10 from x = 4
};

class TweenKillComplete : public TweenTest, public testing::WithParamInterface<KillCase> {};

// Kill(true) must act as if the remaining loops had been played, whatever stage the tween is in,
// and run OnComplete before it returns.
TEST_P(TweenKillComplete, JumpsToTheEndOfTheLastLoopAndCallsBackOnce) {
  const KillCase& c = GetParam();
  Transform& t = NewObject(glm::vec3(4, 0, 0));
  int calls = 0;
  const Tween tween = Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)
                          .SetRelative()
                          .SetEase(EaseType::Linear)
                          .SetLoops(c.loops, c.type)
                          .SetDelay(c.delay)
                          .OnComplete([&] { ++calls; });
  Frames(c.framesBeforeKill);
  tween.Kill(true);
  EXPECT_NEAR(t.position().x, c.expectedX, 1e-4f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tween.IsActive());
  // The tween has already ended, so a second completing kill must neither move the object nor call
  // back again.
  tween.Kill(true);
  Frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(t.position().x, c.expectedX, 1e-4f);
}

// With start 4 and change 10, one loop ends at 14. Two yoyo loops return to 4, and three
// incremental loops reach 4 + 3 * 10 = 34. An endless tween has no last loop, so the current one
// is finished: 90 frames are 1.5 s, inside the second loop, which gives 14 when restarting and 4 +
// 2 * 10 = 24 when incremental.
INSTANTIATE_TEST_SUITE_P(
    TweenKillCases, TweenKillComplete,
    testing::Values(KillCase{"Midway", 1, LoopType::Restart, 0, 30, 14},
                    KillCase{"DuringDelay", 1, LoopType::Restart, 1, 30, 14},
                    KillCase{"BeforeFirstFrame", 1, LoopType::Restart, 0, 0, 14},
                    KillCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 0, 30, 4},
                    KillCase{"IncrementalEndsAfterAllLoops", 3, LoopType::Incremental, 0, 30, 34},
                    KillCase{"EndlessRestartEndsItsLoop", -1, LoopType::Restart, 0, 90, 14},
                    KillCase{"EndlessIncrementalEndsItsLoop", -1, LoopType::Incremental, 0, 90,
                             24}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

class TweenKill : public TweenTest {};

TEST_F(TweenKill, WithoutCompletionStopsWhereItIsSilently) {
  Transform& t = NewObject();
  int calls = 0;
  const Tween tween = Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f)
                          .SetEase(EaseType::Linear)
                          .OnComplete([&] { ++calls; });
  Frames(30);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  // Another second takes the run past the tween's natural end, so a tween still alive would have
  // reached x = 10 and called back.
  Frames(60);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
  EXPECT_EQ(calls, 0);
}

class TweenKillTarget : public TweenTest, public testing::WithParamInterface<bool> {};

TEST_P(TweenKillTarget, EndsEveryTweenOfThatObjectOnly) {
  const bool complete = GetParam();
  Transform& a = NewObject();
  Transform& b = NewObject();
  std::vector<std::string> done;
  Tweens::Move(a, glm::vec3(10, 0, 0), 1.0f).OnComplete([&] { done.push_back("move"); });
  Tweens::Scale(a, glm::vec3(3), 1.0f).OnComplete([&] { done.push_back("scale"); });
  const Tween other = Tweens::Move(b, glm::vec3(10, 0, 0), 1.0f);
  Frames(30);
  // Both moves have the same length, end and easing, so this also serves as a mark that the
  // untouched tween on `b` must pass later.
  const glm::vec3 midway = a.position();
  Tweens::Kill(a, complete);
  if (complete) {
    EXPECT_EQ(a.position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(a.localScale(), glm::vec3(3));
    // Completion runs inside Kill, in the order the tweens were created.
    EXPECT_EQ(done, (std::vector<std::string>{"move", "scale"}));
  } else {
    EXPECT_EQ(a.position(), midway);
    EXPECT_TRUE(done.empty());
  }
  // A few further frames show that the killed tweens no longer write to `a`, while the one on `b`
  // goes on.
  Frames(5);
  EXPECT_EQ(a.position(), complete ? glm::vec3(10, 0, 0) : midway);
  EXPECT_TRUE(other.IsActive());
  EXPECT_GT(b.position().x, midway.x);
}

INSTANTIATE_TEST_SUITE_P(TweenKillTargetModes, TweenKillTarget, testing::Bool());

/// A value with its own lifetime, tweened through raw-pointer setters.
class Gauge : public Behaviour {
public:
  float level = 0.0f;
};

class TweenTargetDestroyed : public TweenTest {};

// Covers three kinds of target loss: an object destroyed at the end of a frame, a component
// destroyed at once, and the owner of a delayed call destroyed at once.
TEST_F(TweenTargetDestroyed, EndsSilentlyWithoutTouchingTheObject) {
  Transform& moved = NewObject();
  Gauge& gauge = NewObject().gameObject().AddComponent<Gauge>();
  Transform& owner = NewObject();
  int calls = 0;
  // The lambdas hold a raw pointer, so calling either of them after the component is gone would
  // touch freed memory. The tween has to notice the loss of its target before it calls them.
  Gauge* g = &gauge;
  const Tween move = Tweens::Move(moved, glm::vec3(10, 0, 0), 1.0f).OnComplete([&] { ++calls; });
  const Tween level = Tweens::To(gauge, [g] { return g->level; }, [g](float v) { g->level = v; },
                                 1.0f, 1.0f)
                          .OnComplete([&] { ++calls; });
  const Tween later = Tweens::Delay(owner, 0.5f, [&] { ++calls; });
  Frames(20);
  Destroy(moved.gameObject());       // at the end of the next frame
  DestroyImmediate(gauge);           // its memory is gone now
  DestroyImmediate(owner.gameObject());
  // Immediate destruction ends these two without a frame in between. `move` is checked after the
  // frames below, because its object goes later.
  EXPECT_FALSE(level.IsActive());
  EXPECT_FALSE(later.IsActive());
  Frames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(move.IsActive());
  move.SetEase(EaseType::Linear).Kill(true);  // stale handles stay harmless
  level.Kill(true);
  EXPECT_EQ(calls, 0);
}

// The value passes 0.5 just after half a second, and the setter then destroys the tween's own
// target in the middle of the tween's update. The remaining frames run beyond the full second, so
// a tween that carried on would have completed.
TEST_F(TweenTargetDestroyed, ByItsOwnSetterStopsTheCallback) {
  Transform& t = NewObject();
  int calls = 0;
  GameObject* go = &t.gameObject();
  Tweens::To(t, [] { return 0.0f; }, [go](float v) { if (v > 0.5f) DestroyImmediate(*go); }, 1.0f,
             1.0f)
      .SetEase(EaseType::Linear)
      .OnComplete([&] { ++calls; });
  Frames(90);
  EXPECT_EQ(calls, 0);
}

/// Runs a test's code once inside the frame loop, where a destroyed object's memory is kept until
/// the frame's callbacks are over.
class UpdateHook : public Behaviour {
public:
  std::function<void()> action;
  void Update() override {
    if (!action) return;
    // The function is moved to a local and the member cleared before the call, so it runs once and
    // stays alive even if it replaces `action`. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    const auto run = std::move(action);
    action = nullptr;
    run();
  }
};

TEST_F(TweenTargetDestroyed, AlreadyDestroyedTargetIsRefused) {
  Gauge& gauge = NewObject().gameObject().AddComponent<Gauge>();
  Tween tween;
  // The body runs during Frames below, not here, so destruction and tween creation fall within the
  // same frame while the reference to `gauge` still points at kept memory.
  NewObject().gameObject().AddComponent<UpdateHook>().action = [&] {
    DestroyImmediate(gauge);
    tween = Tweens::To(gauge, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
  };
  Frames(2);
  EXPECT_FALSE(tween.IsActive());
  // Asserted rather than expected, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Tweens::To: the target object is already destroyed"), std::string::npos)
      << errors[0];
}

class TweenHandle : public TweenTest {};

// The first tween lasts 6 frames and is over by frame 10, which frees its slot for the second. Any
// call on the old handle that got through would stop, delay or pause the new tween. Left alone, it
// goes from 1 to 5 and is at 3 after half of its second.
TEST_F(TweenHandle, StaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  Transform& t = NewObject();
  const Tween first = Tweens::Move(t, glm::vec3(1, 0, 0), 0.1f);
  Frames(10);
  EXPECT_FALSE(first.IsActive());
  const Tween second = Tweens::Move(t, glm::vec3(5, 0, 0), 1.0f).SetEase(EaseType::Linear);
  first.Kill();
  first.SetLoops(3).SetDelay(2.0f).Pause();
  EXPECT_TRUE(second.IsPlaying());
  Frames(30);
  EXPECT_NEAR(t.position().x, 3.0f, 1e-3f);
}

TEST_F(TweenHandle, ResetEndsEveryTweenAndTheNextTweenStartsAFreshModule) {
  Transform& t = NewObject();
  bool called = false;
  const Tween before = Tweens::Move(t, glm::vec3(1, 0, 0), 1.0f).OnComplete([&] { called = true; });
  // Reset ends the tween without completing it, so `called` has to stay false to the end of the
  // test.
  Application::Reset();
  EXPECT_FALSE(before.IsActive());
  Transform& fresh = NewObject();
  const Tween after = Tweens::Move(fresh, glm::vec3(2, 0, 0), 0.5f);
  before.Kill(true);  // same slot number in the new module: must not touch `after`
  EXPECT_TRUE(after.IsActive());
  Frames(30);
  EXPECT_EQ(fresh.position(), glm::vec3(2, 0, 0));
  EXPECT_FALSE(called);
}

// A default-constructed handle accepts the whole chain of setters and controls. The completion
// callback fails the test if Kill(true) ever runs it.
TEST_F(TweenHandle, EmptyHandleDoesNothing) {
  const Tween none;
  none.SetEase(EaseType::InBack).SetLoops(2).OnComplete([] { FAIL(); }).Play().Kill(true);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  Frames(2);
}

class TweenCallbacks : public TweenTest {};

TEST_F(TweenCallbacks, TweenMadeInOnCompleteStartsNextFrame) {
  Transform& t = NewObject();
  // The chained tween covers 60 units in 60 frames, so y counts the frames it has been given: 1
  // after one frame, 2 if it had also run in the frame that created it.
  Tweens::Move(t, glm::vec3(10, 0, 0), 1.0f).OnComplete([&t] {
    Tweens::Move(t, glm::vec3(10, 60, 0), 1.0f).SetEase(EaseType::Linear);
  });
  Frames(60);
  EXPECT_EQ(t.position(), glm::vec3(10, 0, 0));
  Frames(1);
  EXPECT_NEAR(t.position().y, 1.0f, 1e-3f);  // one frame of the chained tween, not two
}

// The setter first runs in frame 1 and creates the inner tween while tweens are being updated. At
// 60 units a second, x would already be 1 after that frame if the new tween had joined the running
// pass.
TEST_F(TweenCallbacks, TweenMadeInAnotherTweensSetterStartsNextFrame) {
  Transform& t = NewObject();
  bool made = false;
  Tween inner;
  Tweens::To(t, [] { return 0.0f; },
             [&](float) {
               // The setter is called every frame, so the flag limits it to one inner tween.
               if (made) return;
               made = true;
               inner = Tweens::Move(t, glm::vec3(60, 0, 0), 1.0f).SetEase(EaseType::Linear);
             },
             1.0f, 1.0f);
  Frames(1);
  EXPECT_TRUE(inner.IsActive());
  EXPECT_EQ(t.position().x, 0.0f);
  Frames(1);
  EXPECT_NEAR(t.position().x, 1.0f, 1e-3f);
}

TEST_F(TweenCallbacks, KillingInsideOnCompleteIsSafeAndCallsNothingTwice) {
  Transform& t = NewObject();
  int calls = 0;
  Tween self;
  // `self` is captured by reference and assigned before a frame runs, so the callback sees the
  // finished handle. Both kills ask a tween that is already completing to complete again, once by
  // handle and once by target.
  self = Tweens::Move(t, glm::vec3(1, 0, 0), 0.25f).OnComplete([&] {
    ++calls;
    self.Kill(true);
    Tweens::Kill(t, true);
  });
  Frames(30);
  EXPECT_EQ(calls, 1);
}

// When `a` ends at frame 30, its callback kills the other two. `c` lasts 0.75 s and is not due to
// end by itself, so its arrival at x = 2 comes from Kill(true), whose callback runs inside that of
// `a` and therefore logs after it.
TEST_F(TweenCallbacks, OneTweensCallbackKillsOthersInTheSamePass) {
  Transform& a = NewObject();
  Transform& b = NewObject();
  Transform& c = NewObject();
  std::vector<std::string> done;
  Tween killedQuietly, killedCompleting;
  Tweens::Move(a, glm::vec3(1, 0, 0), 0.5f).OnComplete([&] {
    done.push_back("a");
    killedQuietly.Kill();
    killedCompleting.Kill(true);
  });
  // Both are later in the pass than `a`, and would end in the same frame.
  killedQuietly = Tweens::Move(b, glm::vec3(1, 0, 0), 0.5f).OnComplete([&] { done.push_back("b"); });
  killedCompleting =
      Tweens::Move(c, glm::vec3(2, 0, 0), 0.75f).OnComplete([&] { done.push_back("c"); });
  Frames(29);
  // Taken one frame before the kill, to show that `b` is not moved again in the frame in which it
  // is killed.
  const glm::vec3 bBefore = b.position();
  Frames(1);
  EXPECT_EQ(done, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(b.position(), bBefore);  // killed before its turn in the pass
  EXPECT_EQ(c.position(), glm::vec3(2, 0, 0));
  Frames(60);
  EXPECT_EQ(done.size(), 2u);
}

// The parents all end in the same frame, so 50 * 20 = 1000 tweens are created while that pass is
// still calling back. Parents and children take about 6 frames each, well within the 30 stepped.
TEST_F(TweenCallbacks, ManyTweensMadeFromCallbacksAllRun) {
  constexpr int kParents = 50, kChildren = 20;
  int finished = 0;
  std::vector<Transform*> objects;
  for (int i = 0; i < kParents; ++i) {
    Transform& t = NewObject();
    objects.push_back(&t);
    // `t` is itself a reference, so the capture refers to the transform and stays valid after the
    // loop iteration ends.
    Tweens::Move(t, glm::vec3(1, 0, 0), 0.1f).OnComplete([&finished, &t] {
      for (int k = 0; k < kChildren; ++k)
        Tweens::To(t, [] { return 0.0f; }, [](float) {}, 1.0f, 0.1f).OnComplete([&finished] {
          ++finished;
        });
    });
  }
  Frames(30);
  EXPECT_EQ(finished, kParents * kChildren);
}

// The callback starts a tween on the very object being killed. If Kill kept collecting tweens
// after running callbacks, it would end the new one too and x would be 5 at once instead of 1.
TEST_F(TweenCallbacks, KillWithCompletionSparesTweensItsCallbacksStart) {
  Transform& t = NewObject();
  Tweens::Move(t, glm::vec3(1, 0, 0), 1.0f).OnComplete([&t] {
    Tweens::Move(t, glm::vec3(5, 0, 0), 0.5f);
  });
  Frames(10);
  Tweens::Kill(t, true);
  EXPECT_EQ(t.position(), glm::vec3(1, 0, 0));
  Frames(30);
  EXPECT_EQ(t.position(), glm::vec3(5, 0, 0));
}

struct BadInputCase {
  const char* name;
  std::function<Tween(Transform&)> make;
  // Matched as a substring, so the log entry may contain more text around it.
  const char* message;
  bool madeAnyway;  // the tween runs with the bad setting replaced or ignored
};

class TweenBadInput : public TweenTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(TweenBadInput, IsLoggedAndLosesNothing) {
  const BadInputCase& c = GetParam();
  Transform& t = NewObject(glm::vec3(1, 2, 3));
  const Tween tween = c.make(t);
  // Exactly one entry is required: the bad value is reported once and not again while the tween
  // runs.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  EXPECT_EQ(tween.IsActive(), c.madeAnyway);
  // 90 frames outlast the one-second tweens, so whatever a bad setting does to the motion has
  // happened before the position is checked.
  Frames(90);
  EXPECT_TRUE(std::isfinite(t.position().x));
  if (!c.madeAnyway) {
    EXPECT_EQ(t.position(), glm::vec3(1, 2, 3));
  }
}

// At namespace scope, so the lambda below can use it without a capture.
const float kNan = std::nanf("");

// The cases fall into two groups. A bad duration, jump count, loop count or delay still yields a
// running tween, whereas a bad end value or a missing function yields an inactive handle and
// leaves the object where it was.
INSTANTIATE_TEST_SUITE_P(
    TweenBadInputs, TweenBadInput,
    testing::Values(
        BadInputCase{"NegativeDuration",
                     [](Transform& t) { return Tweens::Move(t, glm::vec3(0), -1.0f); },
                     "Tweens::Move: the duration must be a finite number", true},
        BadInputCase{"NanEnd", [](Transform& t) { return Tweens::Move(t, glm::vec3(kNan), 1.0f); },
                     "Tweens::Move: the end value has a component that is not a finite", false},
        BadInputCase{"ZeroQuaternion",
                     [](Transform& t) { return Tweens::Rotate(t, glm::quat(0, 0, 0, 0), 1.0f); },
                     "Tweens::Rotate: the end rotation is a zero quaternion", false},
        BadInputCase{"NoJumps",
                     [](Transform& t) { return Tweens::Jump(t, glm::vec3(0), 1.0f, 0, 1.0f); },
                     "Tweens::Jump: the number of jumps must be at least 1", true},
        BadInputCase{"MissingSetter",
                     [](Transform& t) { return Tweens::To(t, [] { return 0.0f; }, nullptr, 1.0f, 1.0f); },
                     "Tweens::To: the getter and the setter must both be given", false},
        BadInputCase{"MissingTextSetter",
                     [](Transform& t) { return Tweens::Counter(t, 0, 10, 1.0f, nullptr, true); },
                     "Tweens::Counter: no text setter given", false},
        BadInputCase{"ZeroLoops",
                     [](Transform& t) { return Tweens::Move(t, glm::vec3(0), 1.0f).SetLoops(0); },
                     "Tween.SetLoops: the count must be -1 (endless) or at least 1, got 0", true},
        BadInputCase{"NegativeDelay",
                     [](Transform& t) { return Tweens::Move(t, glm::vec3(0), 1.0f).SetDelay(-2.0f); },
                     "Tween.SetDelay: the delay must be a finite number", true}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

}  // namespace
