#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

using testing_support::kStep;

}  // namespace

TEST_F(NavTest, AgentAtRestWakesForWhatConcernsIt) {
  struct Wake {
    const char* name;
    // Does what should wake the resting agent at the origin.
    void (*act)(NavMeshAgent& resting);
    glm::vec3 expectedAt;  // where the resting agent ends up, within 0.1 m
  };
  // The wall is 4 m deep around z = -1.5, so it ends at z = 0.5. With the agent's half metre of
  // clearance the nearest free ground from the origin is z = 1.0, closer than going round the
  // sides or the back.
  const Wake wakes[] = {
      {"given a destination", [](NavMeshAgent& a) { EXPECT_TRUE(a.SetDestination({8, 0, 0})); },
       {8, 0, 0}},
      {"moved by hand", [](NavMeshAgent& a) { a.transform().SetPosition({0, 0, 5}); },
       {0, 0, 5}},
      {"warped", [](NavMeshAgent& a) { EXPECT_TRUE(a.Warp({-5, 0, 0})); }, {-5, 0, 0}},
      {"ground carved from under it",
       [](NavMeshAgent&) { Wall({0, 0, -1.5f}, {6, 4}); },
       {0, 0, 1.0f}},
  };
  for (const Wake& w : wakes) {
    SCOPED_TRACE(w.name);
    Application::Reset();
    Ground(40.0f);
    NavMeshAgent& agent = Agent({0, 0, 0});
    Application::Advance(0.5f, kStep);
    ASSERT_TRUE(agent.isResting()) << "no path, nothing near: it rests";
    EXPECT_TRUE(agent.isOnNavMesh());
    w.act(agent);
    // A single step has to be enough to wake it; a later check could find it already resting
    // again.
    Application::Step(kStep);
    EXPECT_FALSE(agent.isResting());
    // Long enough for the farthest case, 8 m at 3.5 m/s, and for settling afterwards.
    Application::Advance(4.0f, kStep);
    EXPECT_LT(Flat(agent.transform().position(), w.expectedAt), 0.1f);
    EXPECT_TRUE(agent.isResting()) << "and rests again once still";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, WalkerMeetsAnAgentAtRestAsItWouldAnAwakeOne) {
  using Type = ObstacleAvoidanceType;
  // A walker at 3.5 m/s passes 5 cm off the centre of an agent at rest. Where either avoids, the
  // resting one wakes a half second of the walker's travel ahead (1.75 m, 2.75 m apart centre to
  // centre), so the walker sees it and steers round, or it steps aside; where neither does, only
  // once the walker could overlap it within a step or two (1.28 m), and before it does (1 m).
  struct Meeting {
    const char* name;
    Type walker;
    Type standing;
    float wokeFrom;  // centre-to-centre metres after the step it wakes in, at least
    float wokeBy;    // and at most
  };
  const Meeting meetings[] = {
      {"both avoid", Type::Medium, Type::Medium, 2.5f, 2.8f},
      {"neither avoids", Type::None, Type::None, 1.0f, 1.3f},
      {"the walker avoids", Type::Medium, Type::None, 2.5f, 2.8f},
      {"the standing one avoids", Type::None, Type::Medium, 2.5f, 2.8f},
  };
  for (const Meeting& m : meetings) {
    SCOPED_TRACE(m.name);
    Application::Reset();
    Ground(40.0f);
    NavMeshAgent& standing = Agent({0, 0, 0});
    NavMeshAgent& walker = Agent({-10, 0, 0.05f});
    standing.obstacleAvoidanceType = m.standing;
    walker.obstacleAvoidanceType = m.walker;
    Application::Advance(0.5f, kStep);
    ASSERT_TRUE(standing.isResting());
    ASSERT_TRUE(walker.SetDestination({10, 0, 0.05f}));
    float wokeAt = -1.0f;
    float closest = 1e9f;
    for (int i = 0; i < 500 && walker.hasPath(); ++i) {
      Application::Step(kStep);
      const float apart = Flat(walker.transform().position(), standing.transform().position());
      if (wokeAt < 0.0f && !standing.isResting()) wokeAt = apart;
      closest = std::min(closest, apart);
    }
    EXPECT_GE(wokeAt, m.wokeFrom);
    EXPECT_LE(wokeAt, m.wokeBy);
    EXPECT_FALSE(walker.hasPath()) << "got past";
    EXPECT_GT(closest, 0.9f) << "never walked through it";
    Application::Advance(2.0f, kStep);
    EXPECT_TRUE(standing.isResting() && walker.isResting());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, AgentsWithoutAvoidanceReachTheSameDestinations) {
  // Eight agents on a ring, each sent across it, with a fence in the middle: they meet and must
  // sort themselves out with nothing but their paths and overlap resolution.
  constexpr int kCount = 8;
  constexpr float kRing = 8.0f;
  // Indexed by the avoiding flag, 0 without and 1 with; agents are added in the same order in both
  // runs, so equal indexes are the same agent.
  std::vector<glm::vec3> reached[2];
  for (const bool avoiding : {false, true}) {
    SCOPED_TRACE(avoiding ? "avoidance" : "no avoidance");
    Application::Reset();
    Ground(40.0f);
    Wall({0, 0, 0}, {4, 0.5f});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kCount; ++i) {
      // The extra 0.1 radians turns the ring so that no agent starts exactly on an axis of the
      // fence.
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCount + 0.1f;
      NavMeshAgent& agent = Agent({kRing * std::cos(a), 0, kRing * std::sin(a)});
      agent.obstacleAvoidanceType =
          avoiding ? ObstacleAvoidanceType::Medium : ObstacleAvoidanceType::None;
      agents.push_back(&agent);
    }
    Application::Step(kStep);
    for (NavMeshAgent* agent : agents)
      ASSERT_TRUE(agent->SetDestination(-agent->transform().position()));
    // Crossing 16 m takes about 4.6 s at full speed; the rest is for sorting out the crowd in the
    // middle.
    Application::Advance(15.0f, kStep);
    for (NavMeshAgent* agent : agents) {
      EXPECT_FALSE(agent->hasPath());
      EXPECT_LT(Flat(agent->transform().position(), agent->destination()), 0.6f);
      reached[avoiding].push_back(agent->transform().position());
    }
  }
  // Reaching the goal within 0.6 m is not enough; both runs must also agree with each other that
  // closely.
  for (int i = 0; i < kCount; ++i)
    EXPECT_LT(Flat(reached[0][i], reached[1][i]), 0.6f) << "agent " << i;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, AgentsJoiningOrLeavingTheParkLeaveTheRestingOnesAlone) {
  Ground(40.0f);
  NavMeshAgent& resting = Agent({0, 0, 0});
  NavMeshAgent& other = Agent({5, 0, 5});
  Application::Advance(0.5f, kStep);
  ASSERT_TRUE(resting.isResting() && other.isResting());
  // A newcomer is placed on the navmesh; the resting ones stay as they are.
  NavMeshAgent& newcomer = Agent({-5, 0, -5});
  // The newcomer gets the same half second to settle, and by its end must rest like the others.
  Application::Advance(0.5f, kStep);
  EXPECT_TRUE(resting.isResting() && newcomer.isResting());
  // One that rested is destroyed; walking over where it stood wakes nobody who is gone.
  Destroy(resting.gameObject());
  // The reference called resting is dead from here on and must not be used again.
  Application::Step(kStep);
  // The way from (-5, -5) passes straight over the origin, where the destroyed agent stood, and
  // stops about 2.1 m short of the other one.
  ASSERT_TRUE(newcomer.SetDestination({3.5f, 0, 3.5f}));
  Application::Advance(5.0f, kStep);
  EXPECT_FALSE(newcomer.hasPath());
  EXPECT_LT(Flat(other.transform().position(), {5, 0, 5}), 1.5f) << "pushed aside at most";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavTest, StandingAgentCountsItsStillStepsFromItsNeighboursArrival) {
  // A walker stops 1.5 m short of a standing agent, which it kept awake on the way. The standing
  // one sees the agents listed before it as they are after their step, arrived and stopped, and
  // those after it as they were before: its count of still steps starts a step later when the
  // walker is listed after it, whether the step is shared among workers or not.
  struct Order {
    const char* name;
    bool walkerFirst;
    int stepsToRest;  // from the step the walker arrives to the one the standing agent rests in
  };
  const Order orders[] = {{"walker listed first", true, 9}, {"walker listed after", false, 10}};
  for (const Order& o : orders) {
    for (const int workers : {1, 4}) {
      SCOPED_TRACE(std::string(o.name) + ", workers " + std::to_string(workers));
      Application::Reset();
      NavMesh::SetWorkerThreads(workers);
      NavMesh::SetAgentsForWorkerThreads(1);
      Ground(40.0f);
      NavMeshAgent* walker = o.walkerFirst ? &Agent({-8, 0, 0}) : nullptr;
      NavMeshAgent& standing = Agent({0, 0, 0});
      if (!walker) walker = &Agent({-8, 0, 0});
      Application::Step(kStep);
      ASSERT_TRUE(walker->SetDestination({-1.5f, 0, 0}));
      int arrived = -1;
      int rested = -1;
      for (int step = 0; step < 500 && rested < 0; ++step) {
        Application::Step(kStep);
        if (arrived < 0 && !walker->hasPath()) {
          arrived = step;
          ASSERT_FALSE(standing.isResting()) << "kept awake by the walker";
        }
        if (arrived >= 0 && standing.isResting()) rested = step;
      }
      ASSERT_GE(arrived, 0);
      EXPECT_EQ(rested - arrived, o.stepsToRest);
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}
