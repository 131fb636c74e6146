/*
 * Runs routines that await other routines, zero waits, tweens and scene loads, and checks in which
 * frame the awaiting one goes on. StartCoroutine runs a routine at once up to its first real
 * suspension, so the cases can check the entries of frame 0 before they step; Application::Step
 * then moves the engine on by one frame. Sequencer journals steps with their frame number, while
 * FrameCounter, a local in the routines, shows through one shared count whether their frames were
 * destroyed. The scene cases use a fixture of their own, because they need scene and resource
 * roots and an owner that outlives a scene switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/data/AsyncOperation.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/DataTestSupport.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

using testing_support::kFrame;

/// Counts the routine frames alive: a frame destroyed with its routine lowers it again.
struct FrameCounter {
  static inline int alive = 0;
  FrameCounter() { ++alive; }
  ~FrameCounter() { --alive; }
  // A default copy would skip the increment yet still decrement in its destructor, driving the
  // count too low.
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
};

/// Writes what its routines do, with the frame it happened in, as "frame:step".
class Sequencer : public Behaviour {
public:
  std::vector<std::string> journal;
  void Note(const std::string& step) { journal.push_back(std::to_string(Time::frameCount()) + ":" + step); }

  // The counter is a local of the coroutine, so it lives in the routine's frame and is lowered
  // both when the body ends and when a suspended frame is destroyed.
  Routine Leaf(int frames) {
    FrameCounter alive;
    Note("leaf begin");
    // With 0 frames the loop never suspends, so "leaf begin" and "leaf end" carry the same frame
    // number.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    Note("leaf end");
  }
  // Awaits one leaf that takes a frame and one that ends without waiting, so both ways back to a
  // caller are covered.
  Routine Middle() {
    FrameCounter alive;
    Note("middle begin");
    co_await Leaf(1);
    Note("middle after leaf");
    co_await Leaf(0);
    Note("middle end");
  }
  Routine Outer() {
    FrameCounter alive;
    Note("outer begin");
    co_await Middle();
    Note("outer end");
  }
  // The handle is taken by value and so kept in the routine's frame; the caller's own copy may go
  // away during the wait.
  Routine AwaitTween(Tween tween) {
    co_await tween;
    Note("tween over");
  }
};

class RoutineCompositionTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The count is static and outlives a case, so it starts again from zero here.
    FrameCounter::alive = 0;
    seq = &GameObject::Create("Sequencer").AddComponent<Sequencer>();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Application::Step(kFrame);
  }
  Sequencer* seq = nullptr;
};

}  // namespace

TEST_F(RoutineCompositionTest, AwaitedRoutinesRunAtOnceAndTheirCallerGoesOnInTheFrameTheyEnd) {
  seq->StartCoroutine(seq->Outer());
  EXPECT_EQ(seq->journal, (std::vector<std::string>{"0:outer begin", "0:middle begin", "0:leaf begin"}));
  // Everything ends in frame 1; the two further frames would expose a routine that is resumed once
  // too often.
  Frames(3);
  EXPECT_EQ(seq->journal,
            (std::vector<std::string>{"0:outer begin", "0:middle begin", "0:leaf begin", "1:leaf end",
                                      "1:middle after leaf", "1:leaf begin", "1:leaf end", "1:middle end",
                                      "1:outer end"}));
  EXPECT_EQ(FrameCounter::alive, 0) << "every awaited frame is freed once it ends";
}

// One way to stop a routine's owner or the routine itself. The lambdas capture nothing, which lets
// them convert to this plain function pointer; only the StopCoroutine case uses the id.
struct CallerStop {
  const char* name;
  void (*stop)(Sequencer&, Coroutine);
};

class StoppingTheCaller : public RoutineCompositionTest, public testing::WithParamInterface<CallerStop> {};

TEST_P(StoppingTheCaller, StopsTheRoutinesItAwaits) {
  const Coroutine id = seq->StartCoroutine(seq->Outer());
  // Outer, Middle and Leaf(1) are all suspended now, one counter each. Without this check the
  // later count of 0 could also mean that nothing had started.
  ASSERT_EQ(FrameCounter::alive, 3);
  // Taken before the stop, because the Destroyed case destroys the component and leaves `seq`
  // dangling. The journal is read only if the reference still holds.
  Ref<Sequencer> ref = seq;
  GetParam().stop(*seq, id);
  EXPECT_EQ(FrameCounter::alive, 0) << "the whole chain ends with the caller";
  Frames(3);
  if (ref) {
    EXPECT_EQ(ref->journal.size(), 3u) << "nothing in the chain ran again";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Routines, StoppingTheCaller,
    testing::Values(CallerStop{"StopCoroutine", [](Sequencer& s, Coroutine id) { s.StopCoroutine(id); }},
                    CallerStop{"StopAllCoroutines", [](Sequencer& s, Coroutine) { s.StopAllCoroutines(); }},
                    CallerStop{"Deactivated", [](Sequencer& s, Coroutine) { s.gameObject().SetActive(false); }},
                    CallerStop{"Destroyed", [](Sequencer& s, Coroutine) { DestroyImmediate(s.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The stop comes from the innermost routine while it is running and its caller is suspended on it.
// Neither may get past its co_await, and the caller's frame must still be freed.
TEST_F(RoutineCompositionTest, AnAwaitedRoutineStoppingItsOwnerEndsTheWholeChain) {
  auto stopper = [](Sequencer& s) -> Routine {
    s.Note("stopping");
    s.StopAllCoroutines();
    co_await NextFrame();
    s.Note("never");
  };
  // A lambda's captures live in the closure, not in the coroutine frame, so `caller` and the
  // `stopper` it refers to are named locals that outlast the routine.
  auto caller = [&](Sequencer& s) -> Routine {
    FrameCounter alive;
    co_await stopper(s);
    s.Note("never after");
  };
  seq->StartCoroutine(caller(*seq));
  Frames(2);
  EXPECT_EQ(seq->journal, (std::vector<std::string>{"0:stopping"}));
  EXPECT_EQ(FrameCounter::alive, 0);
}

// Game code written for a component engine counts on "wait 0 s" meaning "the next frame", also
// when the wait starts in Update, before that frame's coroutine phase.
class ZeroWaitFromUpdate : public Behaviour {
public:
  bool realtime = false;
  float seconds = 0.0f;
  // -1 means "not yet" for both frame numbers, as a real frame count is never negative.
  long startedIn = -1;
  long resumedIn = -1;
  void Update() override {
    // One wait per component: waiters left from earlier rounds of the test stay idle.
    if (startedIn >= 0) return;
    startedIn = Time::frameCount();
    StartCoroutine(Wait());
  }
  Routine Wait() {
    if (realtime) co_await WaitForSecondsRealtime(seconds);
    else co_await WaitForSeconds(seconds);
    resumedIn = Time::frameCount();
  }
};

TEST_F(RoutineCompositionTest, WaitsOfZeroOrLessResumeInTheNextFrame) {
  struct Case {
    bool realtime;
    float seconds;
  };
  for (const Case c : {Case{false, 0.0f}, Case{true, 0.0f}, Case{false, -1.0f}, Case{true, -1.0f}}) {
    auto& waiter = GameObject::Create("Waiter").AddComponent<ZeroWaitFromUpdate>();
    waiter.realtime = c.realtime;
    waiter.seconds = c.seconds;
    // Update starts the wait in this frame, and the coroutine phase that follows in the same frame
    // must leave it suspended.
    Frames(1);
    // If Update had not run, the check for -1 below would pass without testing anything.
    ASSERT_GE(waiter.startedIn, 0);
    EXPECT_EQ(waiter.resumedIn, -1) << "realtime " << c.realtime << ", " << c.seconds << " s: resumed in the frame it began";
    Frames(1);
    // The first waiter starts in frame 1 and resumes in frame 2, the second starts in frame 3 and
    // resumes in frame 4.
    EXPECT_EQ(waiter.resumedIn, waiter.startedIn + 1) << "realtime " << c.realtime << ", " << c.seconds << " s";
  }
}

struct TweenEnd {
  const char* name;
  int framesBefore;  // frames stepped before `end` runs
  void (*end)(Tween, Transform&);
};

class AwaitingATween : public RoutineCompositionTest, public testing::WithParamInterface<TweenEnd> {};

// Tweens run after routines, so an awaiting routine goes on in the first coroutine phase after
// its tween ended: the next frame's.
TEST_P(AwaitingATween, ResumesInTheFirstFrameAfterItsTweenEnds) {
  const TweenEnd& c = GetParam();
  Transform& moved = GameObject::Create("Moved").transform();
  const Tween tween = Tweens::Move(moved, {1.0f, 0.0f, 0.0f}, 0.1f);
  seq->StartCoroutine(seq->AwaitTween(tween));
  Frames(c.framesBefore);
  // The tween must still be running here, or `end` would have nothing to end.
  ASSERT_TRUE(tween.IsActive());
  c.end(tween, moved);
  ASSERT_FALSE(tween.IsActive());
  // Read after `end`, because the Completed case steps a frame itself: five frames before, ended
  // in 6, resumed in 7. Killed ends in frame 2 and resumes in 3.
  const long endedIn = Time::frameCount();
  EXPECT_TRUE(seq->journal.empty()) << "resumed before its tween ended";
  Frames(2);
  EXPECT_EQ(seq->journal, (std::vector<std::string>{std::to_string(endedIn + 1) + ":tween over"}));
}

// A 0.1 s move in 1/60 s frames ends in the tween phase of the sixth frame.
INSTANTIATE_TEST_SUITE_P(
    Routines, AwaitingATween,
    testing::Values(TweenEnd{"Completed", 5, [](Tween, Transform&) { Application::Step(kFrame); }},
                    TweenEnd{"Killed", 2, [](Tween t, Transform&) { t.Kill(); }},
                    TweenEnd{"KilledWithCompletion", 2, [](Tween t, Transform&) { t.Kill(true); }},
                    TweenEnd{"TargetDestroyed", 2, [](Tween, Transform& m) { DestroyImmediate(m.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineCompositionTest, AwaitingATweenThatIsAlreadyOverGoesStraightOn) {
  Transform& moved = GameObject::Create("Moved").transform();
  const Tween finished = Tweens::Move(moved, {1.0f, 0.0f, 0.0f}, 0.1f);
  finished.Kill();
  seq->StartCoroutine(seq->AwaitTween(finished));
  // A default-constructed handle refers to no tween and counts as over, so the await does not
  // suspend. No frame is stepped here, hence both entries read 0.
  seq->StartCoroutine(seq->AwaitTween(Tween()));
  EXPECT_EQ(seq->journal, (std::vector<std::string>{"0:tween over", "0:tween over"}));
}

namespace {

class AwaitingASceneLoad : public data_test::DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    SceneManager::SetRoot(Fixtures() / "Scenes");
    Resources::SetRoot(Fixtures() / "Resources");
    GameObject& loader = GameObject::Create("Loader");
    // The routine belongs to a component on this object, and a destroyed owner takes its routines
    // along. It therefore has to survive the switch from Barn to Meadow.
    GameObject::DontDestroyOnLoad(loader);
    seq = &loader.AddComponent<Sequencer>();
  }
  Routine Load(std::string scene) {
    const AsyncOperation op = SceneManager::LoadSceneAsync(scene);
    co_await op;
    // The active scene's name is read on resuming, so the entry also shows whether the switch had
    // already happened.
    seq->Note(std::string(op.failed() ? "refused " : "in ") + SceneManager::GetActiveScene().name());
  }
  Sequencer* seq = nullptr;
};

}  // namespace

TEST_F(AwaitingASceneLoad, ResumesInTheFirstFrameTheLoadIsDone) {
  ASSERT_TRUE(SceneManager::LoadScene("Barn"));
  seq->StartCoroutine(Load("Meadow"));
  EXPECT_TRUE(seq->journal.empty());
  // Read and built in frame 1, switched in frame 2 before the coroutine phase.
  Application::Advance(3 * kFrame, kFrame);
  EXPECT_EQ(seq->journal, (std::vector<std::string>{"2:in Meadow"}));
}

TEST_F(AwaitingASceneLoad, ARefusedLoadGoesStraightOn) {
  // Gives the refused load a scene to stay in: the entry must still name Barn, and name it in
  // frame 0 because a failed operation does not suspend its awaiter.
  ASSERT_TRUE(SceneManager::LoadScene("Barn"));
  seq->StartCoroutine(Load("Nowhere"));
  EXPECT_EQ(seq->journal, (std::vector<std::string>{"0:refused Barn"}));
}
