// Navigation costs on a 100 x 100 m park with 40 fences: baking the navmesh, patching it when a
// fence appears or goes, one fixed step of 2,000 walking agents through NavMeshAgent (on one and
// on four worker threads) next to DetourCrowd's own crowd driven by a bare loop, one fixed step
// of 2,000 agents at rest, and smaller walking crowds with and without avoidance on one thread
// and shared over four, to show from how many walkers sharing a step pays. Last, the worker
// pool's hand-over alone: loops with nothing or next to nothing to do, one after the other as a
// step runs its phases, so that what is left is what posting a loop and seeing it done costs.
// Heap allocations are counted over the measured steps: a warm park makes none.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AllocationCount.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "nav/NavWorkers.hpp"

using bench_support::allocations;

namespace {

constexpr int kAgents = 2000;
constexpr int kFences = 40;
// Enough steps for DetourCrowd, which plans a few paths per update, to give every agent its path.
constexpr int kWarmUpSteps = 300;
constexpr int kMeasuredSteps = 200;

struct Trip {
  glm::vec3 from;
  glm::vec3 to;
};

std::vector<engine::GameObject*> BuildPark() {
  engine::Application::Reset();
  engine::GameObject::Create("Ground").AddComponent<engine::NavWalkable>().size = glm::vec2(100.0f);
  std::vector<engine::GameObject*> fences;
  for (int i = 0; i < kFences; ++i) {
    auto& fence = engine::GameObject::Create("Fence");
    fence.transform().SetPosition({-42.0f + 12.0f * static_cast<float>(i % 8), 0.0f,
                                   -40.0f + 20.0f * static_cast<float>(i / 8)});
    fence.transform().SetEulerAngles({0.0f, 30.0f * static_cast<float>(i), 0.0f});
    fence.AddComponent<engine::NavObstacle>().size = glm::vec3(6.0f, 1.0f, 0.5f);
    fences.push_back(&fence);
  }
  engine::NavMesh::Bake();
  return fences;
}

// Starts 25 to 45 m from the centre, ends across it: no agent arrives while measured.
std::vector<Trip> Trips(int count = kAgents) {
  engine::Random::InitState(7);
  std::vector<Trip> trips;
  for (int i = 0; i < count; ++i) {
    glm::vec2 d = engine::Random::insideUnitCircle();
    if (glm::length(d) < 1e-3f) d = glm::vec2(1.0f, 0.0f);
    d = glm::normalize(d) * engine::Random::Range(25.0f, 45.0f);
    trips.push_back({{d.x, 0.0f, d.y}, {-d.x, 0.0f, -d.y}});
  }
  return trips;
}

// Counts fixed steps, to show that each measured frame is exactly one.
class StepCounter : public engine::Behaviour {
public:
  void FixedUpdate() override { ++steps; }
  long steps = 0;
};

void NavmeshBake(benchmark::State& state) {
  BuildPark();
  for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Bake());
  engine::Application::Reset();
}

void NavmeshPatchOneFence(benchmark::State& state) {
  std::vector<engine::GameObject*> fences = BuildPark();
  bool active = true;
  for (auto _ : state) {
    active = !active;
    fences[13]->SetActive(active);
    benchmark::DoNotOptimize(engine::NavMesh::IsEmpty());  // brings the navmesh up to date
  }
  engine::Application::Reset();
}

// Heap allocations per iteration from `since` (a count taken before the measured loop).
void SetAllocations(benchmark::State& state, long since) {
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations.load() - since) / static_cast<double>(state.iterations());
}

// One fixed step of the park per iteration, the heap allocations made meanwhile counted.
void MeasureSteps(benchmark::State& state) {
  const long before = allocations.load();
  for (auto _ : state) engine::Application::Step(engine::Time::fixedDeltaTime);
  SetAllocations(state, before);
}

void CountWalking(benchmark::State& state, const std::vector<engine::NavMeshAgent*>& agents) {
  int walking = 0;
  for (const auto* a : agents) walking += a->hasPath() ? 1 : 0;
  state.counters["agents_walking"] = walking;
}

void SetPerAgent(benchmark::State& state) {
  state.counters["ns_per_agent"] = benchmark::Counter(
      static_cast<double>(kAgents) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `count` agents placed, sent on their trips and stepped until every one has its path.
std::vector<engine::NavMeshAgent*> WalkingCrowd(int count, engine::ObstacleAvoidanceType avoidance) {
  std::vector<engine::NavMeshAgent*> agents;
  const std::vector<Trip> trips = Trips(count);
  for (const Trip& t : trips) {
    auto& o = engine::GameObject::Create("Visitor");
    o.transform().SetPosition(t.from);
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    agent.obstacleAvoidanceType = avoidance;
    agents.push_back(&agent);
  }
  engine::Application::Step(engine::Time::fixedDeltaTime);
  for (int i = 0; i < count; ++i) agents[i]->SetDestination(trips[i].to);
  for (int i = 0; i < kWarmUpSteps; ++i) engine::Application::Step(engine::Time::fixedDeltaTime);
  return agents;
}

void CrowdStepThroughAgents(benchmark::State& state) {
  BuildPark();
  engine::NavMesh::SetWorkerThreads(static_cast<int>(state.range(0)));
  const std::vector<engine::NavMeshAgent*> agents =
      WalkingCrowd(kAgents, engine::ObstacleAvoidanceType::Medium);
  auto& counter = engine::GameObject::Create("Counter").AddComponent<StepCounter>();
  engine::Application::Step(engine::Time::fixedDeltaTime);
  counter.steps = 0;
  MeasureSteps(state);
  state.counters["fixed_steps_per_frame"] =
      static_cast<double>(counter.steps) / static_cast<double>(state.iterations());
  CountWalking(state, agents);
  SetPerAgent(state);
  engine::Application::Reset();
}

// A walking crowd of range(0) agents, avoiding each other or not (range(1)), on range(2) threads
// that share every step however small the crowd.
void CrowdStepShared(benchmark::State& state) {
  BuildPark();
  engine::NavMesh::SetWorkerThreads(static_cast<int>(state.range(2)));
  engine::NavMesh::SetAgentsForWorkerThreads(1);
  const auto avoidance = state.range(1) ? engine::ObstacleAvoidanceType::Medium
                                        : engine::ObstacleAvoidanceType::None;
  const std::vector<engine::NavMeshAgent*> agents =
      WalkingCrowd(static_cast<int>(state.range(0)), avoidance);
  MeasureSteps(state);
  CountWalking(state, agents);
  engine::Application::Reset();
}

// The same park with every agent standing where it was put, nothing asked of it.
void CrowdStepAtRest(benchmark::State& state) {
  BuildPark();
  std::vector<engine::NavMeshAgent*> agents;
  for (const Trip& t : Trips()) {
    auto& o = engine::GameObject::Create("Visitor");
    o.transform().SetPosition(t.from);
    agents.push_back(&o.AddComponent<engine::NavMeshAgent>());
  }
  for (int i = 0; i < kWarmUpSteps; ++i) engine::Application::Step(engine::Time::fixedDeltaTime);
  MeasureSteps(state);
  int resting = 0;
  for (const auto* a : agents) resting += a->isResting() ? 1 : 0;
  state.counters["agents_resting"] = resting;
  SetPerAgent(state);
  engine::Application::Reset();
}

// The same crowd as NavMeshAgent sets it up, stepped by hand, positions copied out as the agents
// copy them to their transforms.
void CrowdStepBareDetour(benchmark::State& state) {
  BuildPark();
  dtNavMesh* mesh = engine::NavMesh::detourNavMesh();
  dtCrowd* crowd = dtAllocCrowd();
  if (!mesh || !crowd || !crowd->init(4096, engine::NavMesh::kAgentRadius, mesh)) {
    state.SkipWithError("no crowd");
    dtFreeCrowd(crowd);
    return;
  }
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  dtCrowdAgentParams params{};
  params.radius = 0.5f;
  params.height = engine::NavMesh::kAgentHeight;
  params.maxAcceleration = 40.0f;
  params.maxSpeed = 3.5f;
  params.collisionQueryRange = params.radius * 8.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  std::vector<int> ids;
  for (const Trip& t : Trips()) {
    const float from[3] = {t.from.x, 0.0f, t.from.z};
    const float to[3] = {t.to.x, 0.0f, t.to.z};
    float at[3], target[3];
    dtPolyRef fromRef = 0, toRef = 0;
    query->findNearestPoly(from, extents, crowd->getFilter(0), &fromRef, at);
    query->findNearestPoly(to, extents, crowd->getFilter(0), &toRef, target);
    const int id = fromRef && toRef ? crowd->addAgent(at, &params) : -1;
    if (id >= 0) crowd->requestMoveTarget(id, toRef, target);
    ids.push_back(id);
  }
  std::vector<glm::vec3> positions(ids.size()), velocities(ids.size());
  auto step = [&] {
    crowd->update(engine::Time::fixedDeltaTime, nullptr);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] < 0) continue;
      const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
      positions[i] = glm::vec3(ag->npos[0], 0.0f, ag->npos[2]);
      velocities[i] = glm::vec3(ag->vel[0], 0.0f, ag->vel[2]);
    }
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  for (auto _ : state) {
    step();
    benchmark::DoNotOptimize(positions.data());
  }
  SetPerAgent(state);
  dtFreeCrowd(crowd);
  engine::Application::Reset();
}

// range(1) workers, kept awake, run loops of range(0) items that each write one float per item
// (range(2) 1) or nothing (0): a step's loops on agents cost about this much beyond their work.
void PoolHandOver(benchmark::State& state) {
  engine::NavWorkers pool(static_cast<int>(state.range(1)));
  const int items = static_cast<int>(state.range(0));
  const bool write = state.range(2) != 0;
  std::vector<float> out(static_cast<std::size_t>(items));
  auto body = [&](int begin, int end, int) {
    if (!write) return;
    for (int i = begin; i < end; ++i) out[static_cast<std::size_t>(i)] += 0.5f;
  };
  pool.Rouse();
  for (int i = 0; i < 1000; ++i) pool.For(items, body);
  for (auto _ : state) pool.For(items, body);
  pool.Rest();
  benchmark::DoNotOptimize(out.data());
}

BENCHMARK(NavmeshBake)->Unit(benchmark::kMillisecond);
BENCHMARK(NavmeshPatchOneFence)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdStepThroughAgents)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredSteps);
// One thread and four run one after the other for each crowd, to be compared.
BENCHMARK(CrowdStepShared)
    ->ArgNames({"agents", "avoidance", "workers"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (const int agents : {250, 500, 1000, 1500})
        for (const int avoidance : {0, 1})
          for (const int workers : {1, 4}) b->Args({agents, avoidance, workers});
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredSteps);
BENCHMARK(CrowdStepBareDetour)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredSteps);
BENCHMARK(CrowdStepAtRest)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);
BENCHMARK(PoolHandOver)
    ->ArgNames({"items", "workers", "writes"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (const int workers : {1, 4}) {
        b->Args({64, workers, 0});
        b->Args({2000, workers, 0});
        b->Args({2000, workers, 1});
      }
    })
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Keeps each run's time per iteration so the figures can be printed against their targets.
class TargetReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      seconds[run.benchmark_name()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  double Find(const std::string& prefix) const {
    for (const auto& [name, s] : seconds)
      if (name.rfind(prefix, 0) == 0) return s;
    return -1.0;
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double bake = reporter.Find("NavmeshBake");
  const double patch = reporter.Find("NavmeshPatchOneFence");
  const double agents = reporter.Find("CrowdStepThroughAgents/workers:1");
  const double agents4 = reporter.Find("CrowdStepThroughAgents/workers:4");
  const double bare = reporter.Find("CrowdStepBareDetour");
  const double resting = reporter.Find("CrowdStepAtRest");
  if (bake >= 0.0)
    std::printf("navmesh bake, 100 x 100 m with %d fences: %.2f ms (target under 30 ms)\n", kFences,
                bake * 1e3);
  if (patch >= 0.0) std::printf("navmesh patch for one fence: %.2f ms\n", patch * 1e3);
  if (agents > 0.0 && bare > 0.0)
    std::printf("fixed step, %d walking agents, default avoidance: NavMeshAgent %.2f ms on one "
                "worker (target under 4 ms), %.2f ms on four (target under 1.5 ms); DetourCrowd "
                "alone %.2f ms\n",
                kAgents, agents * 1e3, agents4 * 1e3, bare * 1e3);
  for (const int crowd : {250, 500, 1000, 1500}) {
    double ms[2][2];  // by avoidance, then one or four threads
    for (int avoiding = 0; avoiding < 2; ++avoiding)
      for (int four = 0; four < 2; ++four)
        ms[avoiding][four] = reporter.Find("CrowdStepShared/agents:" + std::to_string(crowd) +
                                           "/avoidance:" + std::to_string(avoiding) + "/workers:" +
                                           (four ? "4" : "1") + "/") * 1e3;
    if (ms[0][0] > 0.0 && ms[1][0] > 0.0)
      std::printf("fixed step, %d walking agents, one thread / shared over four: no avoidance "
                  "%.3f / %.3f ms, default avoidance %.3f / %.3f ms\n",
                  crowd, ms[0][0], ms[0][1], ms[1][0], ms[1][1]);
  }
  if (resting >= 0.0)
    std::printf("fixed step, %d agents at rest among %d fences: %.3f ms (%.0f ns per agent)\n",
                kAgents, kFences, resting * 1e3, resting * 1e9 / kAgents);
  benchmark::Shutdown();
  return 0;
}
