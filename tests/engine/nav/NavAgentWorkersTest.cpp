#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NavTestScene.hpp"
#include "engine/app/Application.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using testing_support::NavTest;

namespace {

using testing_support::kStep;
constexpr int kVisitors = 300;

// A kinematic trigger circling the middle of the park, writing down who comes and goes.
class Sweeper : public Behaviour {
public:
  // Borrowed, not owned. Crowd sets it before the first step, because Note uses it unchecked.
  std::vector<std::string>* log = nullptr;
  float angle = 0.0f;
  int step = 0;

  void FixedUpdate() override {
    ++step;
    // At 0.02 radians a step, one lap takes about 314 steps.
    angle += 0.02f;
    GetComponent<Rigidbody>()->MovePosition({12.0f * std::cos(angle), 0, 12.0f * std::sin(angle)});
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
  void Note(const char* what, const Collider& other) {
    // The step number leads the entry, so an event that comes one step early or late makes the
    // logs differ.
    log->push_back(std::to_string(step) + " " + what + " " + other.name());
  }
};

struct CrowdRun {
  std::vector<glm::vec3> positions;
  std::vector<std::string> events;
  int penned = 0;   // visitors standing where the pen rose
  int resting = 0;  // at the end
};

class NavWorkersTest : public NavTest {
protected:
  // A crowd crossing a walled park both ways, given new destinations as it goes; a pen rises
  // under some of it while others arrive, and at the end it comes to rest. One visitor carries
  // an agent of its own, whose transform it moves.
  static CrowdRun Crowd(int workers);
  // Agents standing in rows far off, so that the agent list is long enough to be shared out and
  // the agents listed before and after them fall to different workers' shares.
  static void Bystanders(int count);
  // Walkers crossing an open park while, between steps, some are warped ahead and others leave
  // the crowd and come back, so that crowd places are given up and taken again, by other
  // agents too. Where each walker stands at the end.
  static std::vector<glm::vec3> Reshuffled(int workers);
};

}  // namespace

CrowdRun NavWorkersTest::Crowd(int workers) {
  CrowdRun run;
  Application::Reset();
  NavMesh::SetWorkerThreads(workers);
  // A crowd this size would otherwise step on one thread whatever the setting.
  NavMesh::SetAgentsForWorkerThreads(kVisitors / 4);
  Ground(60.0f);
  for (int i = 0; i < 4; ++i)
    Wall({-15.0f + 10.0f * static_cast<float>(i), 0, i % 2 ? 6.0f : -6.0f}, {1, 20});
  GameObject& pen = Wall({0, 0, -18.0f}, {10, 8}, false);
  std::vector<NavMeshAgent*> visitors;
  for (int i = 0; i < kVisitors; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    auto& o = GameObject::Create("Visitor " + std::to_string(i));
    o.transform().SetPosition({side * 26.0f, 0, -27.0f + 0.18f * static_cast<float>(i)});
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.obstacleAvoidanceType = static_cast<ObstacleAvoidanceType>(i % 5);
    a.speed = 2.0f + 0.01f * static_cast<float>(i % 50);
    auto& zone = o.AddComponent<SphereCollider>();
    zone.radius = 0.5f;
    zone.isTrigger = true;
    visitors.push_back(&a);
  }
  auto& rider = GameObject::Create("Rider");
  rider.transform().SetParent(&visitors[0]->transform(), false);
  rider.transform().SetLocalPosition({0, 0, 0.6f});
  rider.AddComponent<NavMeshAgent>();
  visitors.push_back(rider.GetComponent<NavMeshAgent>());
  auto& sweeper = GameObject::Create("Sweeper");
  sweeper.AddComponent<Rigidbody>().isKinematic = true;
  auto& field = sweeper.AddComponent<SphereCollider>();
  field.radius = 4.0f;
  field.isTrigger = true;
  sweeper.AddComponent<Sweeper>().log = &run.events;
  Application::Step(kStep);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kVisitors; ++i) {
      const glm::vec3 at = visitors[i]->transform().position();
      const float z = 27.0f - 0.18f * static_cast<float>((i * 7 + round) % kVisitors);
      EXPECT_TRUE(visitors[i]->SetDestination({-at.x, 0, z}));
    }
    Application::Advance(3.0f, kStep);
    if (round == 1) {
      for (const NavMeshAgent* a : visitors) {
        const glm::vec3 at = a->transform().position();
        run.penned += std::abs(at.x) < 5.0f && std::abs(at.z + 18.0f) < 4.0f;
      }
      pen.SetActive(true);
    }
    Application::Advance(3.0f, kStep);
  }
  Application::Advance(8.0f, kStep);
  for (const NavMeshAgent* a : visitors) {
    run.positions.push_back(a->transform().position());
    run.resting += a->isResting();
  }
  return run;
}

std::vector<glm::vec3> NavWorkersTest::Reshuffled(int workers) {
  Application::Reset();
  NavMesh::SetWorkerThreads(workers);
  NavMesh::SetAgentsForWorkerThreads(10);
  Ground(40.0f);
  std::vector<NavMeshAgent*> walkers;
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 at{-16.0f + 0.8f * static_cast<float>(i % 10), 0,
                       -12.0f + 2.0f * static_cast<float>(i / 10)};
    walkers.push_back(&Agent(at, 2.0f + 0.02f * static_cast<float>(i % 10)));
  }
  Application::Step(kStep);
  for (NavMeshAgent* a : walkers) {
    const glm::vec3 at = a->transform().position();
    EXPECT_TRUE(a->SetDestination({at.x + 30.0f, 0, -at.z}));
  }
  for (int step = 0; step < 200; ++step) {
    if (step % 5 == 0) {
      for (std::size_t i = static_cast<std::size_t>(step / 5) % 7; i < walkers.size(); i += 7) {
        GameObject& away = walkers[i]->gameObject();
        away.SetActive(!away.activeSelf());
        NavMeshAgent& ahead = *walkers[(i + 3) % walkers.size()];
        if (ahead.gameObject().activeSelf()) {
          EXPECT_TRUE(ahead.Warp(ahead.transform().position() + glm::vec3(0.3f, 0, 0)));
        }
      }
    }
    Application::Step(kStep);
  }
  std::vector<glm::vec3> ends;
  for (const NavMeshAgent* a : walkers) ends.push_back(a->transform().position());
  return ends;
}

TEST_F(NavWorkersTest, AgentsLeavingAndRejoiningTheCrowdMoveAlikeOnOneAndFourWorkers) {
  const std::vector<glm::vec3> one = Reshuffled(1);
  const std::vector<glm::vec3> four = Reshuffled(4);
  ASSERT_EQ(one.size(), four.size());
  for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], four[i]) << "walker " << i;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavWorkersTest, OneAndFourWorkersMoveTheCrowdAlikeAndReportTheSameTriggers) {
  const CrowdRun one = Crowd(1);
  EXPECT_EQ(NavMesh::workerThreads(), 1);
  const CrowdRun four = Crowd(4);
  EXPECT_EQ(NavMesh::workerThreads(), 4);
  ASSERT_EQ(one.positions.size(), four.positions.size());
  for (std::size_t i = 0; i < one.positions.size(); ++i)
    ASSERT_EQ(one.positions[i], four.positions[i]) << "visitor " << i;
  EXPECT_FALSE(one.events.empty()) << "the sweeper met the crowd";
  EXPECT_EQ(one.events, four.events);
  EXPECT_GT(one.penned, 0) << "the pen rose under the crowd";
  EXPECT_GT(one.resting, 0) << "the crowd came to rest";
  EXPECT_EQ(one.resting, four.resting);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

void NavWorkersTest::Bystanders(int count) {
  for (int i = 0; i < count; ++i)
    Agent({-28.0f + 0.9f * static_cast<float>(i % 60), 0, -28.0f + 1.5f * static_cast<float>(i / 60)});
}

namespace {

std::vector<glm::vec3> Positions(const std::vector<NavMeshAgent*>& agents) {
  std::vector<glm::vec3> at;
  for (const NavMeshAgent* a : agents) at.push_back(a->transform().position());
  return at;
}

}  // namespace

TEST_F(NavWorkersTest, RestingAgentReachedByTwoWalkersAtOnceWakesOnce) {
  // The two walkers are the first and the last of the list and reach the resting agent in the
  // same step from either side: each finds it, maybe on different workers, and it joins the
  // crowd once, in the same step and the same place on one thread and on four.
  std::vector<glm::vec3> ends[2];
  int wokeIn[2] = {-1, -1};
  for (const int workers : {1, 4}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    const int run = workers == 1 ? 0 : 1;
    Application::Reset();
    NavMesh::SetWorkerThreads(workers);
    NavMesh::SetAgentsForWorkerThreads(1);
    Ground(60.0f);
    NavMeshAgent& west = Agent({-10, 0, 0.05f});
    Bystanders(62);
    NavMeshAgent& resting = Agent({0, 0, 0});
    NavMeshAgent& east = Agent({10, 0, -0.05f});
    for (NavMeshAgent* a : {&west, &resting, &east})
      a->obstacleAvoidanceType = ObstacleAvoidanceType::None;
    Application::Advance(0.5f, kStep);
    ASSERT_TRUE(resting.isResting());
    ASSERT_TRUE(west.SetDestination({10, 0, 0.05f}));
    ASSERT_TRUE(east.SetDestination({-10, 0, -0.05f}));
    for (int step = 0; step < 400 && (west.hasPath() || east.hasPath()); ++step) {
      Application::Step(kStep);
      if (wokeIn[run] < 0 && !resting.isResting()) {
        wokeIn[run] = step;
        EXPECT_LT(std::abs(Flat(west.transform().position(), resting.transform().position()) -
                           Flat(east.transform().position(), resting.transform().position())),
                  0.05f)
            << "both near it at once";
      }
    }
    EXPECT_FALSE(west.hasPath() || east.hasPath()) << "both got past";
    Application::Advance(2.0f, kStep);
    EXPECT_TRUE(resting.isResting()) << "and it rests again";
    ends[run] = Positions({&west, &resting, &east});
  }
  EXPECT_GE(wokeIn[0], 0);
  EXPECT_EQ(wokeIn[0], wokeIn[1]);
  EXPECT_EQ(ends[0], ends[1]);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NavWorkersTest, AgentsMovedByHandAmongOnesPreparedOnWorkersKeepTheirPaths) {
  // In one step, among walkers prepared on the workers: a walker and a resting agent are moved
  // by hand (each a warp that keeps any path), and another walker is sped up past them all. The
  // calling thread places the moved ones again in the agents' order, so the crowd comes out the
  // same on one thread and on four.
  std::vector<glm::vec3> ends[2];
  for (const int workers : {1, 4}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    Application::Reset();
    NavMesh::SetWorkerThreads(workers);
    NavMesh::SetAgentsForWorkerThreads(1);
    Ground(60.0f);
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 24; ++i)
      walkers.push_back(&Agent({-27.6f + 2.4f * static_cast<float>(i), 0, 5.0f}, 2.0f));
    Bystanders(24);
    NavMeshAgent& resting = Agent({20, 0, 20});
    Application::Advance(0.5f, kStep);
    ASSERT_TRUE(resting.isResting());
    for (NavMeshAgent* w : walkers) {
      const glm::vec3 at = w->transform().position();
      ASSERT_TRUE(w->SetDestination({at.x, 0, -5.0f}));
    }
    Application::Advance(1.0f, kStep);
    NavMeshAgent& moved = *walkers[10];
    moved.transform().SetPosition({0, 0, 15});
    resting.transform().SetPosition({-20, 0, 20});
    walkers[16]->speed = 6.0f;
    Application::Step(kStep);
    EXPECT_LT(Flat(moved.transform().position(), {0, 0, 15}), 0.2f);
    EXPECT_TRUE(moved.hasPath()) << "a hand move keeps the path";
    EXPECT_FALSE(resting.isResting());
    EXPECT_LT(Flat(resting.transform().position(), {-20, 0, 20}), 0.01f);
    Application::Advance(14.0f, kStep);
    for (const NavMeshAgent* w : walkers) EXPECT_FALSE(w->hasPath()) << w->name() << " arrived";
    EXPECT_LT(Flat(moved.transform().position(), moved.destination()), 0.6f);
    walkers.push_back(&resting);
    ends[workers == 1 ? 0 : 1] = Positions(walkers);
  }
  ASSERT_EQ(ends[0].size(), ends[1].size());
  for (std::size_t i = 0; i < ends[0].size(); ++i) EXPECT_EQ(ends[0][i], ends[1][i]) << "agent " << i;
  EXPECT_TRUE(errors.empty()) << errors.front();
}
