#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

using testing_support::kStep;

// Measured from +z towards +x, so facing +x is 90. The result lies between -180 and 180, and an
// agent facing -z may give either end.
float Yaw(const Transform& t) { return glm::degrees(std::atan2(t.forward().x, t.forward().z)); }

}  // namespace

TEST_F(NavTest, PathIsPendingUntilTheCrowdHasPlannedIt) {
  // The ground reaches 30 m each way. Each wall is 52 m long and shifted by 4, so it touches one
  // edge and leaves 8 m open at the other, on alternating sides.
  Ground(60.0f);
  // A comb of walls makes the way long: planning it for a crowd takes the crowd several steps.
  for (int i = 0; i < 12; ++i)
    Wall({-22.0f + 4.0f * static_cast<float>(i), 0, i % 2 ? 4.0f : -4.0f}, {1, 52});
  NavMeshAgent& near = Agent({-26, 0, 0});
  std::vector<NavMeshAgent*> far;
  for (int i = 0; i < 12; ++i) far.push_back(&Agent({-26, 0, -24.0f + 4.0f * static_cast<float>(i)}));
  EXPECT_FALSE(near.pathPending()) << "no path asked for";

  // This way runs beside the comb, 10 m straight with no wall between.
  ASSERT_TRUE(near.SetDestination({-26, 0, 10}));
  for (NavMeshAgent* a : far) ASSERT_TRUE(a->SetDestination({26, 0, 0}));
  EXPECT_TRUE(near.pathPending());
  // So hasPath alone does not tell that planning is finished; pathPending does.
  EXPECT_TRUE(near.hasPath()) << "hasPath holds while the path is planned";
  Application::Step(kStep);
  EXPECT_FALSE(near.pathPending()) << "a short way is planned in one step";
  EXPECT_TRUE(near.hasPath());

  auto anyPending = [&] {
    return std::any_of(far.begin(), far.end(), [](NavMeshAgent* a) { return a->pathPending(); });
  };
  EXPECT_TRUE(anyPending()) << "the long ways wait their turn";
  // The bound turns a plan that never finishes into a failure below instead of an endless loop.
  for (int steps = 1; anyPending() && steps < 100; ++steps) Application::Step(kStep);
  for (NavMeshAgent* a : far) {
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // The straight line is only about 52 m, so this length shows the whole winding route was
    // planned.
    EXPECT_GT(a->remainingDistance(), 300.0f) << "through the comb";
  }

  far[0]->ResetPath();
  EXPECT_FALSE(far[0]->pathPending());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, IsOnNavMeshOnlyWhileEnabledOnAnActiveObjectOverANavmesh) {
  struct Case {
    const char* name;
    bool ground;
    void (*change)(NavMeshAgent&);
    bool expected;
  };
  const Case cases[] = {
      {"enabled on the ground", true, [](NavMeshAgent&) {}, true},
      {"off the ground's edge: put on it", true, [](NavMeshAgent& a) { a.Warp({80, 0, 0}); }, true},
      {"disabled", true, [](NavMeshAgent& a) { a.SetEnabled(false); }, false},
      {"object inactive", true, [](NavMeshAgent& a) { a.gameObject().SetActive(false); }, false},
      {"no navmesh", false, [](NavMeshAgent&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's ground, without which the case with no navmesh would still find
    // one.
    Application::Reset();
    if (c.ground) Ground(20.0f);
    NavMeshAgent& agent = Agent({2, 0, 2});
    EXPECT_EQ(agent.isOnNavMesh(), c.ground) << "at once, before any fixed step";
    c.change(agent);
    // Checked both before and after a step: the answer must follow the change at once and a step
    // must not undo it.
    EXPECT_EQ(agent.isOnNavMesh(), c.expected);
    Application::Step(kStep);
    EXPECT_EQ(agent.isOnNavMesh(), c.expected);
  }
}

// An animal picked up and carried, or jumping along a tween, while its agent goes on planning.
TEST_F(NavTest, TweenMovesTheTransformWhileUpdatePositionIsOff) {
  Ground(60.0f);
  NavMeshAgent& agent = Agent({0, 0, 0}, 4.0f);
  ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
  Application::Advance(0.5f, kStep);
  const glm::vec3 from = agent.transform().position();

  // Must be off before the tween starts, or agent and tween would both write the position.
  agent.updatePosition = false;
  // Linear easing makes x predictable in each frame: 5 at frame 30. The tween keeps z constant
  // while the agent heads along z, so any drift in z comes from the agent.
  Tweens::Move(agent.transform(), {10, 0, from.z}, 1.0f).SetEase(EaseType::Linear);
  for (int frame = 1; frame <= 60; ++frame) {
    Application::Step(1.0f / 60.0f);
    const glm::vec3 at = agent.transform().position();
    EXPECT_NEAR(at.x, 10.0f * static_cast<float>(frame) / 60.0f, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(at.z, from.z, 1e-4f) << "the agent pulled at it in frame " << frame;
  }
  EXPECT_TRUE(agent.hasPath()) << "the tween is no warp";
  // One second at 4 m/s, and x stays at 0 because the simulation did not follow the tween.
  EXPECT_NEAR(agent.nextPosition().z, from.z + 4.0f, 0.1f) << "simulated on meanwhile";
  EXPECT_NEAR(agent.nextPosition().x, 0.0f, 0.01f);

  // On again, the agent takes up the transform where the tween left it and walks on.
  agent.updatePosition = true;
  Application::Step(kStep);
  EXPECT_LT(Flat(agent.transform().position(), {10, 0, from.z}), 0.2f);
  EXPECT_TRUE(agent.hasPath());
  // At most about 22.4 m remain, under 6 s at 4 m/s, so 8 s leaves room for turning and braking.
  Application::Advance(8.0f, kStep);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(Flat(agent.transform().position(), {0, 0, 20}), 0.1f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, UpdatePositionOffLeavesTheTransformAndArrivesInSimulation) {
  Ground(60.0f);
  NavMeshAgent& agent = Agent({-10, 0, 0});
  agent.updatePosition = false;
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  Application::Advance(2.0f, 1.0f / 60.0f);
  EXPECT_EQ(agent.transform().position(), glm::vec3(-10, 0, 0));
  EXPECT_NEAR(glm::length(agent.velocity()), 3.5f, 0.05f);
  // Two seconds at 3.5 m/s is 7 m, so x is near -3; the tolerance covers the time spent getting up
  // to speed.
  EXPECT_NEAR(agent.nextPosition().x, -10.0f + 2.0f * 3.5f, 0.3f);
  EXPECT_NEAR(agent.remainingDistance(), 10.0f - agent.nextPosition().x, 0.05f);

  // Moving the transform by hand is no warp while the agent leaves it alone.
  agent.transform().SetPosition({0, 0, 25});
  Application::Advance(5.0f, 1.0f / 60.0f);
  EXPECT_FALSE(agent.hasPath());
  // Arrival at x = 10 is what proves the hand move was ignored, as a warp would have put the
  // simulation at z = 25.
  EXPECT_LT(Flat(agent.nextPosition(), {10, 0, 0}), 0.1f);
  EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0, 25));

  // A Warp still moves both.
  ASSERT_TRUE(agent.Warp({-5, 0, -5}));
  EXPECT_EQ(agent.transform().position(), glm::vec3(-5, 0, -5));
  EXPECT_LT(Flat(agent.nextPosition(), {-5, 0, -5}), 0.01f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, UpdateRotationOffLeavesTheHeadingAlone) {
  Ground(60.0f);
  NavMeshAgent& agent = Agent({0, 0, 0});
  // Facing +x, at right angles to the way towards -z, so any turning by the agent would show.
  agent.transform().SetEulerAngles({0, 90, 0});
  agent.updateRotation = false;
  ASSERT_TRUE(agent.SetDestination({0, 0, -20}));
  Application::Advance(1.0f, 1.0f / 60.0f);
  EXPECT_NEAR(Yaw(agent.transform()), 90.0f, 1e-3f);
  EXPECT_LT(agent.transform().position().z, -2.0f) << "walks all the same";

  // Turned on again it turns from where it was set, at its angular speed, to face the way.
  agent.updateRotation = true;
  Application::Advance(0.25f, 1.0f / 60.0f);
  // Taking the remainder folds the two ends together: a yaw of -179 gives -359, which becomes 1
  // degree off.
  EXPECT_NEAR(std::remainder(Yaw(agent.transform()) - 180.0f, 360.0f), 0.0f, 2.0f)
      << "90 degrees in a quarter second";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The agent turns its transform only when its heading changes: one turned by hand between steps
// keeps that heading, and turns on from it, whatever the agent was doing.
TEST_F(NavTest, AHandTurnIsKeptAndTurnedOnFrom) {
  struct Case {
    const char* name;
    float settle;  // seconds before the turn, standing or walking
    bool walking;
  };
  const Case cases[] = {{"just placed", kStep, false},
                        {"standing long enough to rest", 1.0f, false},
                        {"walking", 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Ground(60.0f);
    NavMeshAgent& agent = Agent({0, 0, 10});
    if (c.walking) {
      ASSERT_TRUE(agent.SetDestination({0, 0, -20}));
    }
    Application::Advance(c.settle, kStep);
    agent.transform().SetEulerAngles({0, 90, 0});
    Application::Advance(kStep, kStep);
    // A step's turn at most: 360 degrees a second.
    EXPECT_NEAR(Yaw(agent.transform()), 90.0f, c.walking ? 7.3f : 1e-3f);
    // Sent towards -z, it turns from the hand-set heading, not from one it had before.
    ASSERT_TRUE(agent.SetDestination({0, 0, -20}));
    Application::Advance(0.125f, kStep);
    EXPECT_NEAR(std::remainder(Yaw(agent.transform()) - 135.0f, 360.0f), 0.0f, 8.0f)
        << "45 degrees on in an eighth of a second";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
