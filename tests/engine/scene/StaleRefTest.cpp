/*
 * Makes callbacks of several kinds follow a dead or empty reference and checks how far each one
 * got. SetUp leaves Clumsy holding a reference to an object already destroyed and puts a Steady
 * beside it. Clumsy notes a word before and after each use of the reference, so a missing second
 * word shows where the callback was cut off. Steady counts its calls, which shows that the rest of
 * the frame still ran.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

// A reference to something destroyed, or to nothing, is a fault in one callback; the game goes
// on. Each case has a faulty component next to sound ones and checks that only the faulty
// callback was cut short, that one error line says what and where, and that the frame went on.

namespace {

/// Holds a reference that the test lets go stale, and notes how far its callbacks got.
class Clumsy : public Behaviour {
public:
  Ref<Transform> target;
  std::vector<std::string> reached;
  bool inUpdate = false;

  void Update() override {
    // Off by default, so tests of other callbacks can step frames without an extra fault from
    // here.
    if (!inUpdate) return;
    reached.push_back("update before");
    target->SetPosition({1.0f, 0.0f, 0.0f});
    reached.push_back("update after");
  }
  void OnTriggerEnter(Collider& other) override {
    reached.push_back("enter " + other.name());
    target->SetPosition({1.0f, 0.0f, 0.0f});
    reached.push_back("enter after");
  }
  void Poke() {
    reached.push_back("poke");
    target->SetPosition({1.0f, 0.0f, 0.0f});
    reached.push_back("poke after");
  }
  Routine Steps() {
    reached.push_back("step 1");
    // The first step does not touch the reference, so the fault comes in a resumed routine and not
    // inside the StartCoroutine call.
    co_await NextFrame();
    reached.push_back("step 2");
    target->SetPosition({1.0f, 0.0f, 0.0f});
    reached.push_back("step 2 after");
    co_await NextFrame();
    reached.push_back("step 3");
  }
  Routine Caller() {
    co_await Steps();
    reached.push_back("caller after");
  }
};

/// A sound component; it counts what it was given to do.
class Steady : public Behaviour {
public:
  int updates = 0;
  int enters = 0;
  int steps = 0;
  int pokes = 0;
  void Update() override { ++updates; }
  void OnTriggerEnter(Collider&) override { ++enters; }
  void Poke() { ++pokes; }
  Routine Count() {
    while (true) {
      ++steps;
      co_await NextFrame();
    }
  }
};

class StaleRefTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& gone = GameObject::Create("Gone");
    clumsy = &GameObject::Create("Clumsy").AddComponent<Clumsy>();
    clumsy->target = gone.transform();
    steady = &GameObject::Create("Steady").AddComponent<Steady>();
    // Destroyed after clumsy has taken its reference, which makes that reference stale before the
    // test body begins.
    DestroyImmediate(gone);
  }
  /// One error line naming the referenced type, the calling object and its component type.
  void ExpectOneFaultReport(const char* what) {
    // ASSERT leaves this helper when the count is wrong, which keeps errors[0] below from reading
    // an empty list.
    ASSERT_EQ(errors.size(), 1u) << what << ": " << (errors.empty() ? "no error" : errors.back());
    for (const char* word : {"destroyed", "Transform", "'Clumsy'", "Clumsy)"})
      EXPECT_NE(errors[0].find(word), std::string::npos) << what << ": no \"" << word << "\" in " << errors[0];
  }
  static void Step() { Application::Step(0.02f); }
  Clumsy* clumsy = nullptr;
  Steady* steady = nullptr;
};

}  // namespace

TEST_F(StaleRefTest, InUpdateAbandonsThatUpdateOnlyAndTheFrameGoesOn) {
  clumsy->inUpdate = true;
  steady->StartCoroutine(steady->Count());
  Step();
  EXPECT_EQ(clumsy->reached, (std::vector<std::string>{"update before"}));
  ExpectOneFaultReport("Update");
  EXPECT_EQ(steady->updates, 1) << "Update of a later component";
  // Starting the routine counts 1 at once, and the frame's coroutine phase counts the second.
  EXPECT_EQ(steady->steps, 2) << "the coroutine phase of the same frame";
  Step();
  EXPECT_EQ(clumsy->reached, (std::vector<std::string>{"update before", "update before"}))
      << "the faulty component is still called each frame";
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(steady->updates, 2);
}

TEST_F(StaleRefTest, AnEmptyRefIsReportedAsEmpty) {
  // Assigning null makes the reference empty rather than stale, and the message must tell the two
  // apart.
  clumsy->target = nullptr;
  clumsy->inUpdate = true;
  Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("empty"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Transform"), std::string::npos) << errors[0];
  EXPECT_EQ(steady->updates, 1);
}

TEST_F(StaleRefTest, InATriggerCallbackAbandonsThatCallbackOnly) {
  // The sphere holds both the faulty and a sound receiver; the mover enters it in the first step.
  GameObject& zone = clumsy->gameObject();
  zone.AddComponent<SphereCollider>().isTrigger = true;
  // Added after Clumsy on the same object, so its turn comes after the fault.
  auto& beside = zone.AddComponent<Steady>();
  GameObject& mover = steady->gameObject();
  mover.AddComponent<Rigidbody>().isKinematic = true;
  // Both spheres sit at the origin and 0.02 s completes a fixed step, so a single step finds the
  // overlap.
  mover.AddComponent<SphereCollider>();
  Step();
  EXPECT_EQ(clumsy->reached, (std::vector<std::string>{"enter Steady"}));
  ExpectOneFaultReport("OnTriggerEnter");
  EXPECT_EQ(beside.enters, 1) << "the receiver after the faulty one on the same object";
  EXPECT_EQ(steady->enters, 1) << "the receiver on the other object";
  EXPECT_EQ(steady->updates, 1) << "the frame went on after the fixed step";
}

TEST_F(StaleRefTest, InARoutineStepEndsThatRoutineAndTheRoutinesAwaitingIt) {
  for (const bool awaited : {false, true}) {
    errors.clear();
    clumsy->reached.clear();
    clumsy->StartCoroutine(awaited ? clumsy->Caller() : clumsy->Steps());
    // steps keeps growing through both rounds, so the difference is what counts: 1 at the start
    // and 1 in each of 3 frames makes 4.
    const int before = steady->steps;
    steady->StartCoroutine(steady->Count());
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(clumsy->reached, (std::vector<std::string>{"step 1", "step 2"})) << "awaited " << awaited;
    ExpectOneFaultReport(awaited ? "awaited routine" : "routine");
    EXPECT_EQ(steady->steps - before, 4) << "the routine started after the faulty one, awaited " << awaited;
    // A routine left running would add its own counts to the second round.
    steady->StopAllCoroutines();
  }
}

TEST_F(StaleRefTest, InAnEventListenerAbandonsThatListenerOnly) {
  Event<> pressed;
  pressed.AddListener(clumsy, &Clumsy::Poke);
  // steady and the lambda are added after clumsy, so they run only if the raise goes on past the
  // fault.
  pressed.AddListener(steady, &Steady::Poke);
  int lambdas = 0;
  pressed.AddListener([&] { ++lambdas; });
  pressed.Invoke();
  EXPECT_EQ(clumsy->reached, (std::vector<std::string>{"poke"}));
  ExpectOneFaultReport("listener");
  EXPECT_EQ(steady->pokes, 1);
  EXPECT_EQ(lambdas, 1);
}

TEST_F(StaleRefTest, InATweenSetterEndsThatTweenAndTheOthersGoOn) {
  Transform& moved = GameObject::Create("Moved").transform();
  float value = 0.0f;
  const Tween faulty = Tweens::To(
      *clumsy, [] { return 0.0f; }, [this](float) { clumsy->target->SetPosition({1.0f, 0.0f, 0.0f}); },
      1.0f, 0.1f);
  const Tween sound = Tweens::To(
      *steady, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f);
  const Tween move = Tweens::Move(moved, {1.0f, 0.0f, 0.0f}, 0.1f);
  // Five frames of 0.02 s cover the 0.1 s duration. The faulty tween would report an error in each
  // frame if it were not ended at the first.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(faulty.IsActive());
  ExpectOneFaultReport("tween setter");
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FLOAT_EQ(moved.position().x, 1.0f);
  EXPECT_FALSE(sound.IsActive());
  EXPECT_FALSE(move.IsActive());
}

TEST_F(StaleRefTest, UnderTheDebugFlagTheFaultStopsTheProgramWhereItHappens) {
  clumsy->inUpdate = true;
  // The death test runs this block in a child process, so the variable and the abort do not reach
  // the other tests. The pattern is matched against what the child writes to stderr.
  EXPECT_DEATH(
      {
        setenv("MENAGERIE_ABORT_ON_STALE_REF", "1", 1);
        Step();
      },
      "Stale reference.*Transform");
}
