/*
 * Moves one circle across another for a table of trigger and body combinations, and checks which
 * pairs report and in which step. A row gives both objects' setup and whether callbacks are
 * expected. The journal shows who was told and in what order, while a probe on the stand keeps the
 * mover's position at each callback, from which the test works out whether a report came early or
 * late.
 */
#include <cmath>

#include "PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {

struct PairCase {
  bool moverTrigger;
  BodyKind moverBody;
  bool standTrigger;
  BodyKind standBody;
  bool reports;
};

// This text becomes the test's name, which must be unique in the suite. The expected result is
// left out, so two rows may not share the same four settings.
std::string Describe(const PairCase& c) {
  return std::string(c.moverTrigger ? "Trigger" : "Solid") + NameOf(c.moverBody) + "Vs" +
         (c.standTrigger ? "Trigger" : "Solid") + NameOf(c.standBody);
}

std::string CaseName(const testing::TestParamInfo<PairCase>& info) { return Describe(info.param); }
// The test framework finds this by the argument's namespace, so it must stay beside PairCase;
// otherwise a failure prints the raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << Describe(c); }

class TriggerPairRules : public PhysicsTest, public testing::WithParamInterface<PairCase> {};

/// Records where the mover was at each callback, to check the step the report came in.
class PositionProbe : public TriggerLog {
public:
  // Must be set before the first step, because both callbacks read through it.
  Ref<GameObject> mover;
  std::vector<float> enterX, exitX;
  void OnTriggerEnter(Collider& other) override {
    TriggerLog::OnTriggerEnter(other);
    enterX.push_back(mover->transform().position().x);
  }
  void OnTriggerExit(Collider& other) override {
    TriggerLog::OnTriggerExit(other);
    exitX.push_back(mover->transform().position().x);
  }
};

}  // namespace

// The mover crosses the stand at 0.1 m a step, half a step off the touching points; the two circles (0.5 m each) overlap while the
// centres are less than 1 m apart.
TEST_P(TriggerPairRules, ReportsOnlyEligiblePairsInTheStepTheOverlapChanges) {
  const PairCase c = GetParam();
  GameObject& stand = Make("Stand", {0, 0, 0}, c.standBody);
  Sphere(stand, 0.5f, c.standTrigger);
  // After n steps x is -3.05 + 0.1n: -1.05 at 20 and -0.95 at 21, then 0.95 at 40 and 1.05 at 41.
  // No step lands on the limit of 1, where rounding could decide. Sixty steps end at 2.95, well
  // clear.
  GameObject& mover = Make("Mover", {-3.05f, 0, 0}, c.moverBody);
  Sphere(mover, 0.5f, c.moverTrigger);
  mover.AddComponent<StepMover>().perStep = {0.1f, 0, 0};
  auto& standProbe = stand.AddComponent<PositionProbe>();
  standProbe.mover = &mover;
  auto& moverLog = mover.AddComponent<TriggerLog>();

  Steps(60);

  if (!c.reports) {
    EXPECT_TRUE(Journal().empty()) << Journal().front();
    return;
  }
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Stand:Enter:Mover", "Mover:Enter:Stand",
                                                 "Stand:Exit:Mover", "Mover:Exit:Stand"}));
  EXPECT_EQ(moverLog.enters, 1);
  // Stops here unless there is exactly one entry, since the lines below index the first.
  ASSERT_EQ(standProbe.enterX.size(), 1u);
  ASSERT_EQ(standProbe.exitX.size(), 1u);
  const float enterAt = standProbe.enterX[0], exitAt = standProbe.exitX[0];
  EXPECT_LT(std::abs(enterAt), 1.0f) << "entered before touching";
  // Taking off one step gives the position before: -0.95 becomes -1.05, which was still apart. The
  // exit works the same way, from 1.05 back to 0.95.
  EXPECT_GE(std::abs(enterAt - 0.1f), 1.0f) << "entered a step late";
  EXPECT_GE(std::abs(exitAt), 1.0f) << "left while still touching";
  EXPECT_LT(std::abs(exitAt - 0.1f), 1.0f) << "left a step late";
}

// A pair reports when at least one side is a trigger and at least one side has a body, not
// necessarily the same side. The last four rows each lack one of the two.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPairRules,
    testing::Values(PairCase{true, BodyKind::Kinematic, false, BodyKind::None, true},
                    PairCase{true, BodyKind::Dynamic, true, BodyKind::None, true},
                    PairCase{true, BodyKind::Kinematic, true, BodyKind::Kinematic, true},
                    PairCase{true, BodyKind::None, false, BodyKind::Kinematic, true},
                    PairCase{false, BodyKind::None, true, BodyKind::Dynamic, true},
                    PairCase{false, BodyKind::Kinematic, true, BodyKind::None, true},
                    PairCase{true, BodyKind::None, true, BodyKind::None, false},
                    PairCase{true, BodyKind::None, false, BodyKind::None, false},
                    PairCase{false, BodyKind::Kinematic, false, BodyKind::None, false},
                    PairCase{false, BodyKind::Kinematic, false, BodyKind::Kinematic, false}),
    CaseName);
