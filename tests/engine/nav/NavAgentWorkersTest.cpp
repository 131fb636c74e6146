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
  std::vector<std::string>* log = nullptr;
  float angle = 0.0f;
  int step = 0;

  void FixedUpdate() override {
    ++step;
    angle += 0.02f;
    GetComponent<Rigidbody>()->MovePosition({12.0f * std::cos(angle), 0, 12.0f * std::sin(angle)});
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
  void Note(const char* what, const Collider& other) {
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
        if (ahead.gameObject().activeSelf())
          EXPECT_TRUE(ahead.Warp(ahead.transform().position() + glm::vec3(0.3f, 0, 0)));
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
