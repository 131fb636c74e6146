// Start-up of the game as a player launches it: the `menagerie` program run for one frame of its
// first scene, from exec to exit, each figure the median of several runs.
//  - Headless: to the first frame, with no window, no GL and no atlas built (the check counts
//    the atlas files that appeared in an empty cache folder: it must stay 0).
//  - Windowed under an Xvfb server of its own: to the first rendered home screen, with the
//    atlas cache warm (as every start after the first) and cold (the first start after
//    installing, or after a font or icon changed). Cold runs also start without the GL
//    driver's shader cache, which lives in the same cache folder.
//  - The floor under the windowed figure: this program itself opening a bare window of the
//    same size and kind of context, showing it once and closing it, which is what any program
//    pays on this machine's display and GL driver before drawing anything.
// Each run has a fresh save folder, so the first scene is the new player's.
// MENAGERIE_PROGRAM=path times another build of the program instead (ProgramRun.hpp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Window.hpp"
#include "engine/app/AppRunner.hpp"
#include "ProgramRun.hpp"

namespace {

using namespace bench_support;

constexpr int kRuns = 9;
constexpr const char* kOneFrame = "0.0166";

// An X server for the windowed runs, so they never open on the desktop of whoever benchmarks.
class Xvfb {
public:
  Xvfb() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                     "1280x1400x24", "-nolisten", "tcp"};
    auto argv = Pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
      pid_ = 0;
      close(pipeFds[0]);
      return;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::optional<std::string>& display() const { return display_; }

private:
  pid_t pid_ = 0;
  std::optional<std::string> display_;
};

// The game's atlases in a cache folder (the GL driver keeps a shader cache of its own beside them).
std::size_t AtlasFiles(const fs::path& cache) {
  std::error_code error;
  std::size_t count = 0;
  for (fs::directory_iterator it(cache / "menagerie" / "atlases", error), end; !error && it != end; it.increment(error))
    count += it->path().extension() == ".atlas";
  return count;
}

constexpr const char* kBareWindowArgument = "--bare-window";

// Runs kRuns starts and reports their medians; `beforeEach` readies the folders of a run and
// gives its command line.
template <class BeforeEach>
void Measure(benchmark::State& state, const std::vector<std::string>& env, BeforeEach beforeEach) {
  std::vector<double> wall, cpu, peak;
  int failures = 0;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = RunOnce(beforeEach(i), env);
    if (run.status != 0) ++failures;
    wall.push_back(run.wallMs);
    cpu.push_back(run.cpuMs);
    peak.push_back(run.peakMB);
  }
  if (failures > 0) state.SkipWithError((std::to_string(failures) + " runs did not end with 0").c_str());
  state.SetIterationTime(Median(wall) / 1000.0);
  state.counters["wall_ms"] = Median(wall);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["peak_MB"] = Median(peak);
  state.counters["runs"] = kRuns;
}

std::vector<std::string> GameRun(const fs::path& scratch, int i) {
  return {Program(), "--seconds", kOneFrame, "--seed", "1", "--data-dir", (scratch / ("save-" + std::to_string(i))).string()};
}

void Headless(benchmark::State& state) {
  for (auto _ : state) {
    Scratch scratch("startup");
    const fs::path cache = scratch.path() / "cache";
    Measure(state, {"XDG_CACHE_HOME=" + cache.string()}, [&](int i) {
      auto args = GameRun(scratch.path(), i);
      args.push_back("--headless");
      return args;
    });
    state.counters["atlas_files"] = static_cast<double>(AtlasFiles(cache));
  }
}

void Windowed(benchmark::State& state) {
  const bool warm = state.range(0) == 1;
  for (auto _ : state) {
    Xvfb server;
    if (!server.display()) {
      state.SkipWithError("no Xvfb server could be started (apt-get install xvfb)");
      break;
    }
    Scratch scratch("startup");
    const fs::path cache = scratch.path() / "cache";
    const std::vector<std::string> env = {"DISPLAY=" + *server.display(), "XDG_CACHE_HOME=" + cache.string(),
                                          "WAYLAND_DISPLAY="};
    // A warm cache is the one the first start leaves behind.
    if (warm) RunOnce({Program(), "--seconds", kOneFrame, "--data-dir", (scratch.path() / "prime").string()}, env);
    Measure(state, env, [&](int i) {
      std::error_code error;
      if (!warm) fs::remove_all(cache, error);
      return GameRun(scratch.path(), i);
    });
    state.counters["atlas_files"] = static_cast<double>(AtlasFiles(cache));
  }
}

void BareWindow(benchmark::State& state) {
  for (auto _ : state) {
    Xvfb server;
    if (!server.display()) {
      state.SkipWithError("no Xvfb server could be started (apt-get install xvfb)");
      break;
    }
    Scratch scratch("startup");
    const std::vector<std::string> env = {"DISPLAY=" + *server.display(),
                                          "XDG_CACHE_HOME=" + (scratch.path() / "cache").string(), "WAYLAND_DISPLAY="};
    RunOnce({"/proc/self/exe", kBareWindowArgument}, env);  // the driver's shader cache, as the game's warm runs have it
    Measure(state, env, [](int) { return std::vector<std::string>{"/proc/self/exe", kBareWindowArgument}; });
  }
}

int OpenBareWindow() {
  engine::Window window;
  if (!window.Open(engine::kDefaultWindowSize.x, engine::kDefaultWindowSize.y, "bare")) return 1;
  window.PollEvents();
  window.SwapBuffers();
  return 0;
}

}  // namespace

BENCHMARK(Headless)->Name("Startup/headless")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Windowed)
    ->Name("Startup/windowed")
    ->ArgName("warm")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BareWindow)->Name("Startup/bare_window")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == kBareWindowArgument) return OpenBareWindow();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
