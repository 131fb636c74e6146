#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

// Routines are kept per owner, so that stopping an owner's routines touches only those. These
// cases pin what that bookkeeping must keep right: which routines stop, which go on, and in
// what order the survivors resume.

namespace {

/// Every tick of every Ticker, in order, as "object.label".
struct TickLog {
  static inline std::vector<std::string> lines;
};

/// Runs `action` when the routine frame holding it is destroyed, as a routine's local would.
struct OnFrameEnd {
  std::function<void()> action;
  ~OnFrameEnd() {
    if (action) action();
  }
};

class Ticker : public Behaviour {
public:
  Routine Tick(std::string label, std::function<void()> onEnd = {}) {
    OnFrameEnd end{std::move(onEnd)};
    while (true) {
      TickLog::lines.push_back(name() + "." + label);
      co_await NextFrame();
    }
  }
};

class RoutineStopTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    TickLog::lines.clear();
  }
  static Ticker& Make(const std::string& name) { return GameObject::Create(name).AddComponent<Ticker>(); }
  /// Steps one frame and returns what ticked in it.
  static std::vector<std::string> Frame() {
    TickLog::lines.clear();
    Application::Step(0.01f);
    return TickLog::lines;
  }
};

}  // namespace

TEST_F(RoutineStopTest, StoppingOneOfAnOwnersRoutinesKeepsTheRestWhereverItSits) {
  // An owner's list is threaded through its routines; stopping its first, middle or last entry
  // must leave the others reachable for a later stop of them all.
  for (int stopped = 0; stopped < 3; ++stopped) {
    Ticker& a = Make("A");
    Ticker& b = Make("B");
    std::vector<Coroutine> ids;
    for (const char* label : {"1", "2", "3"}) {
      ids.push_back(a.StartCoroutine(a.Tick(label)));
      b.StartCoroutine(b.Tick(label));
    }
    a.StopCoroutine(ids[stopped]);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
      if (i != stopped) expected.push_back("A." + std::to_string(i + 1));
      expected.push_back("B." + std::to_string(i + 1));
    }
    EXPECT_EQ(Frame(), expected) << "stopped A." << stopped + 1;
    a.StopAllCoroutines();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"B.1", "B.2", "B.3"})) << "stopped A." << stopped + 1;
    b.StopAllCoroutines();
    EXPECT_TRUE(Frame().empty());
  }
}

TEST_F(RoutineStopTest, DeactivatingSomeObjectsLeavesTheOthersResumingInStartOrder) {
  std::vector<Ticker*> tickers;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    tickers.push_back(&Make(name));
    tickers.back()->StartCoroutine(tickers.back()->Tick("t"));
  }
  tickers[1]->gameObject().SetActive(false);
  tickers[3]->gameObject().SetActive(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A.t", "C.t", "E.t"}));
  tickers[1]->gameObject().SetActive(true);
  tickers[1]->StartCoroutine(tickers[1]->Tick("again"));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A.t", "C.t", "E.t", "B.again"}));
}

TEST_F(RoutineStopTest, AnIdStopsOnlyItsOwnRoutineOfItsOwnOwner) {
  Ticker& a = Make("A");
  Ticker& b = Make("B");
  const Coroutine first = a.StartCoroutine(a.Tick("first"));
  a.StopCoroutine(first);
  // The slot the stopped routine held is free again and may go to the next one.
  const Coroutine second = a.StartCoroutine(a.Tick("second"));
  const Coroutine other = b.StartCoroutine(b.Tick("other"));
  a.StopCoroutine(first);
  a.StopCoroutine(other);
  b.StopCoroutine(second);
  a.StopCoroutine(Coroutine{});
  EXPECT_EQ(Frame(), (std::vector<std::string>{"A.second", "B.other"}));
}

TEST_F(RoutineStopTest, ARoutineStoppedByAnEarlierOneInTheSamePassDoesNotRun) {
  Ticker& late = Make("Late");
  auto stopper = [&late](Ticker& self) -> Routine {
    co_await NextFrame();
    TickLog::lines.push_back(self.name() + ".stops");
    late.StopAllCoroutines();
  };
  Ticker& early = Make("Early");
  early.StartCoroutine(stopper(early));
  late.StartCoroutine(late.Tick("t"));
  TickLog::lines.clear();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"Early.stops"}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(RoutineStopTest, EndingRoutinesThatStopOthersAsTheyEndLeavesNothingBehind) {
  // Stopping all of an owner's routines destroys their frames, whose locals may stop more
  // routines, of this owner or another, while the stop is under way.
  Ticker& a = Make("A");
  Ticker& b = Make("B");
  const Coroutine bLoop = b.StartCoroutine(b.Tick("loop"));
  b.StartCoroutine(b.Tick("kept"));
  Coroutine aSecond;
  a.StartCoroutine(a.Tick("1", [&] { a.StopCoroutine(aSecond); }));
  aSecond = a.StartCoroutine(a.Tick("2", [&] { b.StopCoroutine(bLoop); }));
  a.StartCoroutine(a.Tick("3", [&] { a.StopAllCoroutines(); }));
  a.gameObject().SetActive(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"B.kept"}));
}

TEST_F(RoutineStopTest, AStopAskedDuringARoutinesOwnStepEndsItAtThatStep) {
  Ticker& a = Make("A");
  auto selfStopping = [&a](int& steps) -> Routine {
    while (true) {
      ++steps;
      if (steps == 2) a.gameObject().SetActive(false);
      co_await NextFrame();
    }
  };
  int steps = 0;
  a.StartCoroutine(selfStopping(steps));
  a.StartCoroutine(a.Tick("beside"));
  Frame();
  Frame();
  EXPECT_EQ(steps, 2);
  a.gameObject().SetActive(true);
  EXPECT_TRUE(Frame().empty()) << "deactivation stopped both routines";
}
