// The whole frame under a park-like load: N wandering navigation agents carrying trigger spheres
// on a 100 x 100 m ground, and a kinematic keeper trigger circling the origin and counting who
// comes and goes. 50 fixed steps a second, one per frame; 100 frames of warm-up, then 3,000
// measured. Each N runs twice: agents that only follow their paths (no avoidance) and agents with
// the default avoidance. Per run: median and p95 wall time per frame, CPU time of the whole
// process per frame (worker threads included), peak memory so far, and the trigger check (enters
// minus exits equals the walkers overlapping the keeper at the end). The agents' worker threads
// are the machine's default unless MENAGERIE_NAV_WORKERS names a number (1 to 4).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kWarmupFrames = 100;
constexpr int kMeasuredFrames = 3000;
constexpr float kHomeRange = 47.0f;
constexpr float kWanderRadius = 6.0f;
constexpr float kFieldLimit = 49.0f;
constexpr float kAgentSpeed = 2.5f;
constexpr float kAgentTriggerRadius = 0.5f;
constexpr float kKeeperRadius = 3.0f;
constexpr float kKeeperOrbit = 30.0f;
constexpr float kKeeperSpeed = 5.0f;

/// Waits, walks to a random point near home, waits again.
class Wanderer : public engine::Behaviour {
public:
  glm::vec3 home{0.0f};
  float waitLeft = 0.0f;
  bool walking = false;

  void Update() override {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (walking) {
      if (agent->hasPath()) return;
      walking = false;
      waitLeft = engine::Random::Range(1.0f, 8.0f);
    }
    waitLeft -= engine::Time::deltaTime();
    if (waitLeft > 0.0f) return;
    const glm::vec2 offset = engine::Random::insideUnitCircle() * kWanderRadius;
    const glm::vec3 target(std::clamp(home.x + offset.x, -kFieldLimit, kFieldLimit), 0.0f,
                           std::clamp(home.z + offset.y, -kFieldLimit, kFieldLimit));
    walking = agent->SetDestination(target);
    if (!walking) waitLeft = engine::Random::Range(1.0f, 8.0f);
  }
};

/// Circles the origin on a kinematic body and counts trigger enters and exits.
class Keeper : public engine::Behaviour {
public:
  long enters = 0;
  long exits = 0;
  float angle = 0.0f;

  void FixedUpdate() override {
    angle += kKeeperSpeed / kKeeperOrbit * engine::Time::deltaTime();
    GetComponent<engine::Rigidbody>()->MovePosition(
        {kKeeperOrbit * std::cos(angle), 0.0f, kKeeperOrbit * std::sin(angle)});
  }
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
  void OnTriggerExit(engine::Collider&) override { ++exits; }
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Workload(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const bool avoiding = state.range(1) != 0;
  const auto avoidance =
      avoiding ? engine::ObstacleAvoidanceType::Medium : engine::ObstacleAvoidanceType::None;
  for (auto _ : state) {
    engine::Application::Reset();
    if (const char* workers = std::getenv("MENAGERIE_NAV_WORKERS"))
      engine::NavMesh::SetWorkerThreads(std::atoi(workers));
    engine::Random::InitState(2024);
    engine::GameObject::Create("Ground").AddComponent<engine::NavWalkable>().size = {100.0f, 100.0f};

    std::vector<engine::Transform*> walkers;
    for (int i = 0; i < agents; ++i) {
      const glm::vec3 home(engine::Random::Range(-kHomeRange, kHomeRange), 0.0f,
                           engine::Random::Range(-kHomeRange, kHomeRange));
      engine::GameObject& o = engine::GameObject::Create("Visitor");
      o.transform().SetPosition(home);
      auto& agent = o.AddComponent<engine::NavMeshAgent>();
      agent.speed = kAgentSpeed;
      agent.obstacleAvoidanceType = avoidance;
      auto& zone = o.AddComponent<engine::SphereCollider>();
      zone.radius = kAgentTriggerRadius;
      zone.isTrigger = true;
      auto& w = o.AddComponent<Wanderer>();
      w.home = home;
      w.waitLeft = engine::Random::Range(0.0f, 8.0f);
      walkers.push_back(&o.transform());
    }
    engine::GameObject& keeperObject = engine::GameObject::Create("Keeper");
    keeperObject.transform().SetPosition({kKeeperOrbit, 0.0f, 0.0f});
    keeperObject.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& keeperZone = keeperObject.AddComponent<engine::SphereCollider>();
    keeperZone.radius = kKeeperRadius;
    keeperZone.isTrigger = true;
    auto& keeper = keeperObject.AddComponent<Keeper>();

    for (int i = 0; i < kWarmupFrames; ++i) engine::Application::Step(kFrame);
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < kMeasuredFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      engine::Application::Step(kFrame);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpu = (ProcessCpuMs() - cpuStart) / kMeasuredFrames;
    double total = 0.0;
    for (double m : ms) total += m;
    state.SetIterationTime(total / 1000.0);

    const glm::vec3 k = keeperObject.transform().position();
    long overlaps = 0;
    for (const engine::Transform* t : walkers) {
      const glm::vec3 d = t->position() - k;
      if (std::hypot(d.x, d.z) < kKeeperRadius + kAgentTriggerRadius) ++overlaps;
    }
    std::sort(ms.begin(), ms.end());
    const double mean = total / static_cast<double>(ms.size());
    const double median = ms[ms.size() / 2];
    const double p95 = ms[static_cast<std::size_t>(0.95 * static_cast<double>(ms.size()))];
    const double peak = PeakMegabytes();
    std::printf(
        "workload N=%d %s, nav threads %d: mean %.3f ms, median %.3f ms, p95 %.3f ms, CPU %.3f ms per frame; "
        "peak memory %.1f MB; keeper enters %ld, exits %ld, overlapping at the end %ld: %s\n",
        agents, avoiding ? "default avoidance" : "no avoidance", engine::NavMesh::workerThreads(), mean, median, p95, cpu, peak,
        keeper.enters, keeper.exits, overlaps,
        keeper.enters - keeper.exits == overlaps ? "OK" : "MISMATCH");
    std::fflush(stdout);
    state.counters["mean_ms"] = mean;
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["cpu_ms"] = cpu;
    state.counters["peak_MB"] = peak;
    state.counters["enters"] = static_cast<double>(keeper.enters);
    state.counters["exits"] = static_cast<double>(keeper.exits);
    engine::Application::Reset();
  }
}

BENCHMARK(Workload)
    ->ArgNames({"agents", "avoidance"})
    ->ArgsProduct({{100, 500, 2000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
