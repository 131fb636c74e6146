/*
 * Walks single agents and facing pairs over open ground and checks how they brake, swerve and give
 * way. Walk and HeadOn drive the simulation one fixed step at a time and hand back plain
 * measurements, which the tests compare with their thresholds. Settings under test are put on the
 * agents before the walk begins. Where several settings are compared, each gets a reset
 * application with its own ground and agents. The fixture's errors list must end empty, except
 * where a bad priority has to be reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

using testing_support::kStep;

// Speeds of one agent walking 20 m, sampled at each fixed step by the distance left.
struct Approach {
  float speedAt2m = 0.0f;     // on the way, before any braking
  // Negative means not sampled yet, which keeps later steps from overwriting the first sample.
  float speedAt30cm = -1.0f;  // first step closer than 30 cm to the end
  float seconds = 0.0f;       // until the path is done
};

Approach Walk(NavMeshAgent& agent, glm::vec3 to) {
  Approach a;
  EXPECT_TRUE(agent.SetDestination(to));
  // The step limit ends the walk of an agent that never arrives; the caller then still finds a
  // path on it.
  for (int i = 0; i < 500 && agent.hasPath(); ++i) {
    Application::Step(kStep);
    a.seconds += kStep;
    const float left = agent.remainingDistance();
    const float speed = glm::length(agent.velocity());
    // Overwritten at each step, so what remains is the last speed before the agent comes within 2
    // m.
    if (left > 2.0f) a.speedAt2m = speed;
    // An agent without a path has 0 m left, so without the hasPath check the step of arrival could
    // pass for a sample.
    if (left < 0.3f && a.speedAt30cm < 0.0f && agent.hasPath()) a.speedAt30cm = speed;
  }
  return a;
}

// Two agents walking at each other along z = 0; the farthest each strays sideways before they
// have passed, and how close their centres come.
struct Meeting {
  float strayA = 0.0f;
  float strayB = 0.0f;
  float closest = 1e9f;
  bool arrived = false;
};

Meeting HeadOn(NavMeshAgent& a, NavMeshAgent& b) {
  Meeting m;
  EXPECT_TRUE(a.SetDestination({12, 0, 0}));
  EXPECT_TRUE(b.SetDestination({-12, 0, 0}));
  for (int i = 0; i < 600 && (a.hasPath() || b.hasPath()); ++i) {
    Application::Step(kStep);
    const glm::vec3 pa = a.transform().position();
    const glm::vec3 pb = b.transform().position();
    // Agent a comes from negative x, so this holds until it is 1 m beyond b; swerves after that do
    // not count.
    if (pa.x < pb.x + 1.0f) {
      m.strayA = std::max(m.strayA, std::abs(pa.z));
      m.strayB = std::max(m.strayB, std::abs(pb.z));
    }
    m.closest = std::min(m.closest, glm::length(pa - pb));
  }
  // False when the step limit ran out with either still walking.
  m.arrived = !a.hasPath() && !b.hasPath();
  return m;
}

}  // namespace

TEST_F(NavTest, AutoBrakingSlowsDownOverTheLastMetreAndOffStopsDead) {
  // Indexed by the bool: seen[1] is the braking run, seen[0] the other.
  Approach seen[2];
  for (bool braking : {true, false}) {
    SCOPED_TRACE(braking ? "braking" : "not braking");
    Application::Reset();
    Ground(60.0f);
    NavMeshAgent& agent = Agent({-10, 0, 0}, 4.0f);
    agent.autoBraking = braking;
    seen[braking] = Walk(agent, {10, 0, 0});
    EXPECT_NEAR(seen[braking].speedAt2m, 4.0f, 0.05f);
    EXPECT_FALSE(agent.hasPath()) << "arrived";
    EXPECT_LT(Flat(agent.transform().position(), {10, 0, 0}), 0.06f);
    Application::Advance(0.5f, kStep);
    EXPECT_LT(Flat(agent.transform().position(), {10, 0, 0}), 0.06f) << "and stays there";
  }
  EXPECT_LT(seen[true].speedAt30cm, 2.0f) << "slowing down near the end";
  EXPECT_GT(seen[false].speedAt30cm, 3.9f) << "full speed up to the end";
  EXPECT_NEAR(seen[false].seconds, 5.0f, 0.05f) << "20 m at 4 m/s";
  // Braking must cost time: with about 5 s for the unbraked 20 m, the braked walk has to take more
  // than 5.3 s.
  EXPECT_GT(seen[true].seconds, seen[false].seconds + 0.3f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, AvoidanceTypesSteerAroundAnAgentComingTheOtherWay) {
  struct Case {
    ObstacleAvoidanceType type;
    const char* name;
  };
  const Case cases[] = {{ObstacleAvoidanceType::None, "None"},
                        {ObstacleAvoidanceType::Low, "Low"},
                        {ObstacleAvoidanceType::Medium, "Medium"},
                        {ObstacleAvoidanceType::Good, "Good"},
                        {ObstacleAvoidanceType::High, "High"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Ground(40.0f);
    // Slightly off one line, so that pushing apart has a side to push to.
    NavMeshAgent& a = Agent({-12, 0, 0.02f});
    NavMeshAgent& b = Agent({12, 0, -0.02f});
    a.obstacleAvoidanceType = b.obstacleAvoidanceType = c.type;
    const Meeting m = HeadOn(a, b);
    EXPECT_TRUE(m.arrived);
    if (c.type == ObstacleAvoidanceType::None) {
      // Only pushing apart keeps two radii between them: they brush past each other.
      EXPECT_LT(m.closest, 1.05f);
    } else {
      EXPECT_GT(m.closest, 1.15f) << "swerved in time, with room to spare";
      // The smaller of the two strays is tested, so one agent doing all the swerving would fail.
      EXPECT_GT(std::min(m.strayA, m.strayB), 0.2f) << "both took a share of the swerve";
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, MoreImportantAgentHoldsItsCourseAndTheOtherGivesWay) {
  Ground(40.0f);
  NavMeshAgent& keeper = Agent({-12, 0, 0.02f});
  NavMeshAgent& visitor = Agent({12, 0, -0.02f});
  // The lower number is the more important one: 10 holds its line against 90.
  keeper.avoidancePriority = 10;
  visitor.avoidancePriority = 90;
  const Meeting m = HeadOn(keeper, visitor);
  EXPECT_TRUE(m.arrived);
  EXPECT_LT(m.strayA, 0.15f) << "the important one kept its line";
  EXPECT_GT(m.strayB, 0.6f) << "the other stepped aside";
  // Looser than the 1 m of two radii, as only one of them makes room and a slight overlap is
  // allowed.
  EXPECT_GT(m.closest, 0.8f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, PriorityOutOfRangeIsReportedOnceAndClamped) {
  Ground(40.0f);
  NavMeshAgent& a = Agent({0, 0, 0});
  a.avoidancePriority = 250;
  ASSERT_TRUE(a.SetDestination({10, 0, 0}));
  Application::Advance(1.0f, kStep);
  // A whole second of steps has gone by, so a report repeated at each step would show up here as
  // many errors.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("avoidancePriority = 250"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("using 99"), std::string::npos) << errors[0];
  // At 3.5 m/s a second covers about 3.5 m, which leaves half a metre for getting up to speed.
  EXPECT_GT(a.transform().position().x, 3.0f) << "walks all the same";
}
