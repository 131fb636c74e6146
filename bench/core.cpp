// Cost of the frame loop per behaviour, next to the floor a hand-written loop of virtual calls
// sets: 10,000 active behaviours with an empty Update. Also the cost of stopping routines when
// many objects, each running one, are deactivated together.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"

namespace {

constexpr int kBehaviours = 10000;

// Both loops call the same out-of-line empty body, so the plain loop cannot inline the call away
// and the comparison is call against call.
class Idle : public engine::Behaviour {
public:
  [[gnu::noinline]] void Update() override { benchmark::DoNotOptimize(this); }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainIdle : PlainBase {
  [[gnu::noinline]] void Update() override { benchmark::DoNotOptimize(this); }
};

void FrameWithBehaviours(benchmark::State& state) {
  engine::Application::Reset();
  for (int i = 0; i < kBehaviours; ++i) engine::GameObject::Create("Idle").AddComponent<Idle>();
  engine::Application::Step(0.001f);  // runs the Starts
  for (auto _ : state) engine::Application::Step(0.001f);  // short frames: no fixed step
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(kBehaviours) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Application::Reset();
}

void PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kBehaviours; ++i) objects.push_back(std::make_unique<PlainIdle>());
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(kBehaviours) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void EmptyFrame(benchmark::State& state) {
  engine::Application::Reset();
  engine::Application::Step(0.001f);
  for (auto _ : state) engine::Application::Step(0.001f);
  engine::Application::Reset();
}

// One endless routine per object; deactivating the object stops it.
class Looper : public engine::Behaviour {
public:
  engine::Routine Loop() {
    while (true) co_await engine::NextFrame();
  }
};

// Deactivates N objects that each run a routine: the cost must grow with N, not with N squared.
void StopRoutinesOfObjects(benchmark::State& state) {
  engine::Application::Reset();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Looper*> loopers;
  for (std::size_t i = 0; i < count; ++i)
    loopers.push_back(&engine::GameObject::Create("Looper").AddComponent<Looper>());
  for (auto _ : state) {
    state.PauseTiming();
    for (Looper* l : loopers) {
      l->gameObject().SetActive(true);
      l->StartCoroutine(l->Loop());
    }
    engine::Application::Step(0.001f);  // the routines run a frame, as in a game
    state.ResumeTiming();
    for (Looper* l : loopers) l->gameObject().SetActive(false);
  }
  engine::Application::Reset();
}

BENCHMARK(FrameWithBehaviours)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(StopRoutinesOfObjects)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Keeps each run's per-behaviour figure so the ratio can be printed under the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("ns_per_behaviour");
      if (it != run.counters.end()) perBehaviour[run.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perBehaviour;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto frame = reporter.perBehaviour.find("FrameWithBehaviours");
  const auto plain = reporter.perBehaviour.find("PlainVirtualLoop");
  if (frame != reporter.perBehaviour.end() && plain != reporter.perBehaviour.end()) {
    std::printf("frame cost per behaviour: %.2f ns, plain virtual call: %.2f ns, ratio %.2fx (target 3x)\n",
                frame->second * 1e9, plain->second * 1e9, frame->second / plain->second);
  }
  benchmark::Shutdown();
  return 0;
}
