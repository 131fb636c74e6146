/*
 * Pins when a Behaviour's routines start, resume and stop. StartCoroutine runs a routine up to its
 * first wait, and the frames driven by Application::Step or Advance resume it after that. Runner
 * writes a word into steps at each stage, so a test reads progress from that list. Waits follow
 * game time or real time, and the stop cases check that an ended routine adds nothing more, even
 * after its object is active again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Runner : public Behaviour {
public:
  std::vector<std::string> steps;
  Routine Sequence(float seconds, bool realtime) {
    steps.push_back("begin");
    if (realtime) co_await WaitForSecondsRealtime(seconds);
    else co_await WaitForSeconds(seconds);
    steps.push_back("after wait");
    co_await NextFrame();
    steps.push_back("next frame");
  }
  Routine Forever() {
    while (true) {
      steps.push_back("tick");
      co_await NextFrame();
    }
  }
  // The stop is asked for while the routine is running, so the body carries on to its next
  // co_await and is not resumed from there.
  Routine StopsItself() {
    steps.push_back("before stop");
    StopAllCoroutines();
    co_await NextFrame();
    steps.push_back("never");
  }
};

class CoroutineTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    // The engine fixture has to be set up before an object can be created in it.
    EngineTest::SetUp();
    runner = &GameObject::Create("R").AddComponent<Runner>();
  }
  Runner* runner = nullptr;
};

}  // namespace

TEST_F(CoroutineTest, RunsToFirstWaitAtOnceThenResumesAfterGameTime) {
  runner->StartCoroutine(runner->Sequence(0.5f, false));
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
  // 49 frames of 0.01 s leave the 0.5 s wait just short; the single step after them reaches it.
  Application::Advance(0.49f, 0.01f);
  EXPECT_EQ(runner->steps.size(), 1u);
  Application::Step(0.01f);
  EXPECT_EQ(runner->steps.back(), "after wait");
  Application::Step(0.01f);
  EXPECT_EQ(runner->steps.back(), "next frame");
}

TEST_F(CoroutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealtimeWaitsRun) {
  auto& other = GameObject::Create("O").AddComponent<Runner>();
  runner->StartCoroutine(runner->Sequence(2.0f, false));
  other.StartCoroutine(other.Sequence(2.0f, true));
  Time::SetTimeScale(0.0f);
  // At scale 0 game time gains nothing, so the 2 s game wait still has its full length to go when
  // the scale returns to 1, while the realtime wait ends here.
  Application::Advance(2.05f);
  EXPECT_EQ(runner->steps.size(), 1u);
  EXPECT_EQ(other.steps.at(1), "after wait");
  Time::SetTimeScale(1.0f);
  Application::Advance(2.05f);
  EXPECT_EQ(runner->steps.back(), "next frame");
}

struct EndCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*end)(Runner&);
};

class CoroutineEnds : public testing_support::EngineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CoroutineEnds, RoutineNeverResumesAfterItsOwnerStops) {
  auto& r = GameObject::Create("R").AddComponent<Runner>();
  r.StartCoroutine(r.Forever());
  Application::Step(0.01f);
  // Two ticks by now: one from StartCoroutine itself and one from the step.
  const auto ticks = r.steps.size();
  // Some cases destroy the component, which would leave r dangling; the Ref can be tested before
  // it is used.
  Ref<Runner> ref = r;
  GetParam().end(r);
  Application::Advance(0.1f);
  if (ref) {
    EXPECT_EQ(ref->steps.size(), ticks) << GetParam().name;
    // Matters most for the deactivated case: activating the object again must not revive a routine
    // that deactivation stopped.
    ref->gameObject().SetActive(true);
    Application::Advance(0.1f);
    EXPECT_EQ(ref->steps.size(), ticks) << "a stopped routine does not come back with its object";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, CoroutineEnds,
    ::testing::Values(EndCase{"deactivated", [](Runner& r) { r.gameObject().SetActive(false); }},
                      EndCase{"destroyed", [](Runner& r) { Destroy(r.gameObject()); }},
                      EndCase{"destroyed at once", [](Runner& r) { DestroyImmediate(r.gameObject()); }},
                      EndCase{"component destroyed", [](Runner& r) { DestroyImmediate(r); }},
                      EndCase{"stopped all", [](Runner& r) { r.StopAllCoroutines(); }}),
    [](const auto& info) {
      // Test names may not contain spaces, so "destroyed at once" becomes "destroyed_at_once".
      std::string n = info.param.name;
      for (auto& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST_F(CoroutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
  runner->StartCoroutine(runner->Forever());
  runner->SetEnabled(false);
  Application::Advance(0.05f, 0.01f);
  // One tick at the start plus one for each of the five frames; disabling the behaviour, unlike
  // deactivating its object, stops none of them.
  EXPECT_EQ(runner->steps.size(), 6u);
}

TEST_F(CoroutineTest, StopCoroutineStopsOnlyThatOne) {
  auto id = runner->StartCoroutine(runner->Forever());
  runner->StartCoroutine(runner->Sequence(0.02f, false));
  runner->StopCoroutine(id);
  Application::Advance(0.05f, 0.01f);
  // The single tick comes from StartCoroutine, before the id could be used to stop the routine.
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "tick"), 1);
  EXPECT_EQ(runner->steps.back(), "next frame");
}

TEST_F(CoroutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  runner->StartCoroutine(runner->StopsItself());
  Application::Advance(0.05f);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"before stop"}));
}

TEST_F(CoroutineTest, StartOnInactiveObjectIsRefusedWithALogLine) {
  runner->gameObject().SetActive(false);
  EXPECT_FALSE(runner->StartCoroutine(runner->Forever()));
  EXPECT_EQ(errors.size(), 1u);
  // Calling Forever() only creates the routine. Its body would first run inside StartCoroutine, so
  // a refusal leaves no "begin" or "tick" behind.
  EXPECT_TRUE(runner->steps.empty());
}

TEST_F(CoroutineTest, WaitUntilChecksOncePerFrame) {
  bool open = false;
  int calls = 0;
  // The captures live in this closure and not in the routine's frame, so gate must outlive the
  // routine it starts.
  auto gate = [&]() -> Routine {
    co_await WaitUntil([&] {
      ++calls;
      return open;
    });
    runner->steps.push_back("through");
  };
  runner->StartCoroutine(gate());
  Application::Advance(0.05f, 0.01f);
  // Five frames give five calls, so the condition is not tried at the start, only in the frames
  // that follow.
  EXPECT_EQ(calls, 5);
  open = true;
  Application::Step(0.01f);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"through"}));
}

TEST_F(CoroutineTest, DelayedCallFiresOnceAfterItsDelay) {
  int fired = 0;
  runner->StartCoroutine(DelayedCall(1.0f, false, [&] { ++fired; }));
  Application::Advance(0.99f, 0.01f);
  EXPECT_EQ(fired, 0);
  // Runs well past the 1 s mark, so a call that repeated each frame would show up as more than
  // one.
  Application::Advance(0.5f, 0.01f);
  EXPECT_EQ(fired, 1);
}
