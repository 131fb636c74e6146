// The whole game headless for an hour of play: `menagerie --headless --autoplay` from a fresh
// save, as fast as the machine goes, with the scripted player doing what a player does (catching,
// penning, selling, cashing in, buying). Reports the wall and CPU seconds of the run, its peak
// resident memory, and from the run's report the game seconds played (advertisements stop the
// game clock while the loop runs on), frames and errors logged.
// MENAGERIE_BENCH_GAME_SECONDS=N plays N loop seconds instead of 3,600.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramRun.hpp"

namespace {

using namespace bench_support;

std::string LoopSeconds() {
  const char* chosen = std::getenv("MENAGERIE_BENCH_GAME_SECONDS");
  return chosen && chosen[0] ? chosen : "3600";
}

void GameHour(benchmark::State& state) {
  for (auto _ : state) {
    Scratch scratch("game");
    const fs::path report = scratch.path() / "report.json";
    const Run run = RunOnce({Program(), "--headless", "--autoplay", "--seconds", LoopSeconds(), "--seed", "20261224",
                             "--data-dir", (scratch.path() / "save").string(), "--report", report.string()},
                            {});
    if (run.status != 0) {
      state.SkipWithError(("the run ended with " + std::to_string(run.status)).c_str());
      break;
    }
    std::ifstream in(report);
    const nlohmann::json summary = nlohmann::json::parse(in, nullptr, false);
    if (!summary.is_object()) {
      state.SkipWithError("the run wrote no report");
      break;
    }
    state.SetIterationTime(run.wallMs / 1000.0);
    state.counters["wall_s"] = run.wallMs / 1000.0;
    state.counters["cpu_s"] = run.cpuMs / 1000.0;
    state.counters["peak_MB"] = run.peakMB;
    state.counters["game_s"] = summary.value("gameSeconds", 0.0);
    state.counters["frames"] = summary.value("frames", 0.0);
    state.counters["errors"] = summary.value("errors", 0.0);
    state.counters["cash_collected"] = summary.value("cashCollected", 0.0);
  }
}

}  // namespace

BENCHMARK(GameHour)->Name("Game/autoplay_hour")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
