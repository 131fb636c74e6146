/*
 * Follows agents from being given a destination to arrival, and checks what happens when they are
 * held, disabled, warped or find the ground changed under them. Most tests lay a square ground
 * centred on the origin, add walls and agents, then advance in fixed steps, since agents move and
 * walls are carved as the simulation steps. WalkUntilArrival takes the loss of the path as
 * arrival, so hasPath is the signal that the tests rely on. Expected times and distances follow
 * from plain geometry: wall half widths, the 0.5 m agents keep from edges, and speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

using testing_support::kStep;

// One straight walk over open ground; the name becomes the suffix of the generated test's name.
struct Crossing {
  std::string name;
  glm::vec3 from;
  glm::vec3 to;
  float speed;
  float stoppingDistance;
};

class AgentCrossingTest : public NavTest, public testing::WithParamInterface<Crossing> {};

// Steps one fixed step per frame until the agent arrives or `limit` seconds pass; the seconds
// taken, or -1.
float WalkUntilArrival(NavMeshAgent& agent, float limit, float* widest = nullptr) {
  // An agent with no path to begin with counts as arrived after one step, so callers set the
  // destination first.
  for (float t = 0.0f; t < limit; t += kStep) {
    Application::Step(kStep);
    // Sideways reach for walks along the z axis. It only ever grows, so the caller has to start it
    // at 0.
    if (widest) *widest = std::max(*widest, std::abs(agent.transform().position().x));
    // The step just made is not in t yet, hence the added kStep; the result is above 0 for any
    // arrival, which sets it apart from the -1 of a timeout.
    if (!agent.hasPath()) return t + kStep;
  }
  return -1.0f;
}

}  // namespace

TEST_P(AgentCrossingTest, ReachesTheDestinationAtItsSpeedAndClearsThePath) {
  const Crossing& c = GetParam();
  Ground(100.0f);
  NavMeshAgent& agent = Agent(c.from, c.speed);
  agent.stoppingDistance = c.stoppingDistance;
  ASSERT_TRUE(agent.SetDestination(c.to));
  EXPECT_TRUE(agent.hasPath());
  const float distance = Flat(c.from, c.to);
  // The agent may stop short by the stopping distance: for the slow walk (80 - 2) / 2 = 39 s, for
  // west to east 90 / 3.5 = 25.7 s.
  const float expected = (distance - c.stoppingDistance) / c.speed;

  // Half the expected time puts the agent in mid-walk, clear of both speeding up and braking,
  // where speed and heading should be steady.
  Application::Advance(expected * 0.5f, kStep);
  ASSERT_TRUE(agent.hasPath());
  EXPECT_NEAR(glm::length(agent.velocity()), c.speed, c.speed * 0.02f);
  const glm::vec3 heading = glm::normalize(c.to - c.from);
  EXPECT_GT(glm::dot(agent.transform().forward(), heading), 0.99f) << "faces the way it walks";
  // Nothing stands in the way, so the path is a straight line and its length equals the flat
  // distance. It runs to the destination itself, not to the point where the agent may stop.
  EXPECT_NEAR(agent.remainingDistance(), Flat(agent.transform().position(), c.to), 0.05f);

  const float taken = WalkUntilArrival(agent, expected * 2.0f);
  ASSERT_GT(taken, 0.0f) << "never arrived";
  // The first half was walked before WalkUntilArrival began counting, so it is added back. West to
  // east may be off by about 1.3 s.
  EXPECT_NEAR(expected * 0.5f + taken, expected, expected * 0.05f);
  EXPECT_LE(Flat(agent.transform().position(), c.to), c.stoppingDistance + 0.1f);
  // Zero because the path is gone, even when the agent stopped up to 2 m short of the destination.
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_EQ(agent.transform().position().y, 0.0f);

  // Arrived means at rest.
  const glm::vec3 rest = agent.transform().position();
  Application::Advance(1.0f, kStep);
  EXPECT_LT(Flat(agent.transform().position(), rest), 0.05f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Park, AgentCrossingTest,
    testing::Values(Crossing{"WestToEast", {-45, 0, 0}, {45, 0, 0}, 3.5f, 0.0f},
                    Crossing{"CornerToCorner", {-45, 0, -45}, {45, 0, 45}, 6.0f, 0.0f},
                    Crossing{"SlowWithStoppingDistance", {0, 0, 40}, {0, 0, -40}, 2.0f, 2.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(NavTest, SpeedZeroAndIsStoppedHoldTheAgentOnItsPath) {
  struct Hold {
    const char* name;
    // Plain function pointers, which lambdas without captures convert to; the agent therefore
    // comes in as an argument.
    void (*hold)(NavMeshAgent&);
    void (*release)(NavMeshAgent&);
  };
  const Hold holds[] = {
      {"speed 0", [](NavMeshAgent& a) { a.speed = 0.0f; }, [](NavMeshAgent& a) { a.speed = 3.5f; }},
      {"isStopped", [](NavMeshAgent& a) { a.isStopped = true; }, [](NavMeshAgent& a) { a.isStopped = false; }},
  };
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.name);
    Application::Reset();
    Ground(100.0f);
    NavMeshAgent& agent = Agent({-20, 0, 0});
    // Held before the destination is set, so the path must be accepted and kept by an agent that
    // may not move.
    h.hold(agent);
    ASSERT_TRUE(agent.SetDestination({20, 0, 0}));
    Application::Advance(2.0f, kStep);
    EXPECT_LT(Flat(agent.transform().position(), {-20, 0, 0}), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    EXPECT_NEAR(agent.remainingDistance(), 40.0f, 0.1f);

    h.release(agent);
    Application::Advance(1.0f, kStep);
    // From x = -20, one second at 3.5 m/s would lead to -16.5; the bound allows a metre for
    // speeding up.
    EXPECT_GT(agent.transform().position().x, -17.5f) << "walks on once released";
    EXPECT_TRUE(agent.hasPath());
  }
}

TEST_F(NavTest, DisabledAgentNeitherMovesNorHoldsAPath) {
  Ground(100.0f);
  NavMeshAgent& agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({30, 0, 0}));
  Application::Advance(0.5f, kStep);
  agent.SetEnabled(false);
  // No step is made in between: disabling drops path and velocity at once.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
  const glm::vec3 stopped = agent.transform().position();
  Application::Advance(2.0f, kStep);
  // Compared exactly, since a disabled agent's transform must not be touched, not even by a small
  // correction.
  EXPECT_EQ(agent.transform().position(), stopped);

  // Refused with false and one error that names the cause; the list is therefore not expected to
  // be empty in this test.
  EXPECT_FALSE(agent.SetDestination({30, 0, 0}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("enabled"), std::string::npos) << errors[0];

  // Enabled again it stays put until told where to go.
  agent.SetEnabled(true);
  Application::Advance(1.0f, kStep);
  EXPECT_LT(Flat(agent.transform().position(), stopped), 0.01f);
  // The destination from before the disabling is not taken up again.
  EXPECT_FALSE(agent.hasPath());
  ASSERT_TRUE(agent.SetDestination({30, 0, 0}));
  EXPECT_GT(WalkUntilArrival(agent, 20.0f), 0.0f);
}

TEST_F(NavTest, ObstacleAppearingOnTheWaySendsTheAgentAround) {
  Ground(100.0f);
  // Created inactive, so the first path leads straight through where the pen will stand.
  GameObject& pen = Wall({0, 0, 0}, {30, 1}, false);
  NavMeshAgent& agent = Agent({0, 0, -20});
  ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
  Application::Advance(0.5f, kStep);
  // The agent is under way, at most 1.75 m along, and gets no new destination: it has to find the
  // way round by itself.
  pen.SetActive(true);
  float widest = 0.0f;
  ASSERT_GT(WalkUntilArrival(agent, 60.0f, &widest), 0.0f);
  // The pen is 30 m wide and reaches to x = 15 on either side, so only a walk round one end gets
  // wider than that.
  EXPECT_GT(widest, 15.0f) << "went round the pen's end";
  EXPECT_LT(Flat(agent.transform().position(), {0, 0, 20}), 0.1f);
}

TEST_F(NavTest, RemovingAnObstacleReopensTheShortWay) {
  struct Removal {
    const char* name;
    void (*remove)(GameObject&);
  };
  const Removal removals[] = {
      {"deactivated", [](GameObject& o) { o.SetActive(false); }},
      {"destroyed", [](GameObject& o) { Destroy(o); }},
      {"component disabled", [](GameObject& o) { o.GetComponent<NavObstacle>()->SetEnabled(false); }},
  };
  for (const Removal& r : removals) {
    SCOPED_TRACE(r.name);
    Application::Reset();
    Ground(100.0f);
    GameObject& wall = Wall({0, 0, 0}, {30, 1});
    NavMeshAgent& agent = Agent({0, 0, -20});
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    Application::Step(kStep);
    // Straight across is 40 m. Passing the end at about x = 15.5 makes two legs of some 24.5 m and
    // 2 m along the wall's side, about 51 m.
    EXPECT_GT(PathLength({0, 0, -20}, {0, 0, 20}), 50.0f) << "round the wall's end";

    r.remove(wall);
    Application::Step(kStep);
    EXPECT_NEAR(PathLength({0, 0, -20}, {0, 0, 20}), 40.0f, 0.01f) << "straight through where it stood";
    float widest = 0.0f;
    ASSERT_GT(WalkUntilArrival(agent, 30.0f, &widest), 0.0f);
    // The agent had set out on the way round; had it kept that path, it would have gone beyond x =
    // 15.
    EXPECT_LT(widest, 2.0f);
  }
}

TEST_F(NavTest, DestinationsOffTheMeshGoToTheNearestPointOnIt) {
  struct OffMesh {
    const char* name;
    glm::vec3 asked;
    // For the ground 10 - 0.5 = 9.5. For the pen 2 + 0.5 = 2.5, on the z side, because a point at
    // z = 1.5 is only half a metre from that edge.
    glm::vec3 nearest;  // the ground ends at x = 10, the pen covers |x|, |z| < 2; agents keep 0.5 m
  };
  const OffMesh cases[] = {
      {"beyond the ground's edge", {50, 0, 0}, {9.5f, 0, 0}},
      {"above the ground", {3, 7, -4}, {3, 0, -4}},
      {"inside a pen", {0, 0, 1.5f}, {0, 0, 2.5f}},
  };
  for (const OffMesh& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Ground(20.0f);
    Wall({0, 0, 0}, {4, 4});
    NavMeshAgent& agent = Agent({-6, 0, 6});
    ASSERT_TRUE(agent.SetDestination(c.asked));
    // destination() gives the point on the mesh that was chosen, not the one asked for.
    EXPECT_LT(Flat(agent.destination(), c.nearest), 0.3f)
        << agent.destination().x << ", " << agent.destination().z;
    ASSERT_GT(WalkUntilArrival(agent, 20.0f), 0.0f);
    EXPECT_LT(Flat(agent.transform().position(), agent.destination()), 0.1f);
  }
}

TEST_F(NavTest, AgentOffTheMeshIsPutOnItsNearestPoint) {
  Ground(20.0f);
  GameObject& pen = Wall({5, 0, 0}, {4, 4}, false);
  NavMeshAgent& outside = Agent({30, 0, 0});
  NavMeshAgent& underPen = Agent({5, 0, 0});
  Application::Step(kStep);
  // It was created 20 m beyond the ground's edge, and one step brings it in without any
  // destination being set.
  EXPECT_LT(Flat(outside.transform().position(), {9.5f, 0, 0}), 0.3f);

  // A pen growing on top of an agent pushes it out to the pen's edge.
  pen.SetActive(true);
  Application::Advance(0.1f, kStep);
  const glm::vec3 at = underPen.transform().position();
  // The agent stands at the pen's centre, so all four sides are equally near and it may leave by
  // any. The larger of the two offsets measures how far out it is whichever side it took; 2 m is
  // the pen's edge and 2.5 m the expected place.
  const float outsidePen = std::max(std::abs(at.x - 5.0f), std::abs(at.z));
  EXPECT_GT(outsidePen, 2.2f) << at.x << ", " << at.z;
  EXPECT_LT(outsidePen, 3.0f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, WarpMovesAtOnceAndClearsThePath) {
  Ground(40.0f);
  NavMeshAgent& agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
  ASSERT_TRUE(agent.Warp({-10, 3, 5}));
  // Checked before any step and exactly: the transform moves within the call, and the height asked
  // for, 3, comes down to the ground's 0.
  EXPECT_EQ(agent.transform().position(), glm::vec3(-10, 0, 5));
  EXPECT_FALSE(agent.hasPath());
  Application::Advance(1.0f, kStep);
  EXPECT_LT(Flat(agent.transform().position(), {-10, 0, 5}), 0.01f);

  // Moving the transform by hand is a warp too; the path is kept from the new place.
  ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
  agent.transform().SetPosition({10, 0, 0});
  // The limit tells the two starting points apart: 5 m from x = 10 take about 1.4 s, while the 25
  // m from the warped place would take over 7 s.
  ASSERT_GT(WalkUntilArrival(agent, 4.0f), 0.0f);
  EXPECT_LT(Flat(agent.transform().position(), {15, 0, 0}), 0.1f);
}

TEST_F(NavTest, CrowdGrowsForAgentsAddedLater) {
  Ground(100.0f);
  std::vector<NavMeshAgent*> walkers;
  // Two waves, the second after the crowd was first set up, together more than it first holds.
  for (int wave = 0; wave < 2; ++wave) {
    for (int i = 0; i < 80; ++i) {
      // Neighbours stand 1.1 m apart, just over two radii, and the waves are 40 m apart in z, so
      // the walkers can go side by side without blocking each other.
      NavMeshAgent& a = Agent({-45.0f + 1.1f * static_cast<float>(i), 0, -20.0f + 40.0f * wave});
      ASSERT_TRUE(a.SetDestination(a.transform().position() + glm::vec3(0, 0, 10)));
      walkers.push_back(&a);
    }
    Application::Step(kStep);
  }
  // Far more than the 2.9 s that 10 m take at 3.5 m/s, so a path still held afterwards means an
  // agent was left out.
  Application::Advance(8.0f, kStep);
  for (const NavMeshAgent* a : walkers) EXPECT_FALSE(a->hasPath()) << a->transform().position().x;
  for (const NavMeshAgent* a : walkers)
    EXPECT_LT(Flat(a->transform().position(), a->destination()), 0.5f) << "within its radius";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, ObstacleIsCarvedAgainWhenItOrItsParentMovesOrItsShapeChanges) {
  struct Edit {
    const char* name;
    // Gets both the parent and the obstacle, since an edit to either one must lead to a new
    // carving.
    void (*apply)(GameObject& pen, NavObstacle& wall);
  };
  // Each edit clears the line x = 0 or shortens the way round. Scaled to a tenth the wall is 3 m
  // wide, turned by 90 degrees it lies along the way, and with its centre at x = 30 it covers 15
  // to 45.
  const Edit edits[] = {
      {"parent moved", [](GameObject& pen, NavObstacle&) { pen.transform().SetPosition({40, 0, 0}); }},
      {"parent scaled", [](GameObject& pen, NavObstacle&) { pen.transform().SetLocalScale(glm::vec3(0.1f)); }},
      {"turned", [](GameObject&, NavObstacle& w) { w.transform().SetEulerAngles({0, 90, 0}); }},
      {"resized", [](GameObject&, NavObstacle& w) { w.size = glm::vec3(2, 1, 1); }},
      {"centre moved", [](GameObject&, NavObstacle& w) { w.center = glm::vec3(30, 0, 0); }},
      {"made a cylinder", [](GameObject&, NavObstacle& w) { w.shape = NavObstacleShape::Cylinder; }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    Application::Reset();
    Ground(100.0f);
    GameObject& pen = GameObject::Create("Pen");
    GameObject& wall = Wall({0, 0, 0}, {30, 1});
    wall.transform().SetParent(&pen.transform());
    // Lets the wall be carved in its first place, so that the edit has to replace a carving that
    // already exists.
    Application::Advance(0.5f, kStep);
    ASSERT_GT(PathLength({0, 0, -20}, {0, 0, 20}), 50.0f) << "round the wall's end";
    e.apply(pen, *wall.GetComponent<NavObstacle>());
    Application::Step(kStep);
    // Between the 40 m straight across and the 51 m or so round the full wall, with room for a
    // short detour round what is left of it.
    EXPECT_LT(PathLength({0, 0, -20}, {0, 0, 20}), 45.0f) << "the wall no longer stands across the way";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
