#include "engine/prefs/PreferenceStore.hpp"

#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The figure only means something on a real disk: a tmpfs makes every write a memory copy.
class BenchFolder {
public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "menagerie-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    struct statfs info {};
    onTmpfs_ = !path_.empty() && statfs(path_.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  // Empty when the folder is usable; otherwise why it is not.
  std::string Problem() const {
    if (path_.empty()) return "could not create a folder under " + fs::temp_directory_path().string();
    if (onTmpfs_) return path_.string() + " is on tmpfs; point TMPDIR at a folder on disk";
    return {};
  }
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
  bool onTmpfs_ = false;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("zone" + std::to_string(i) + "_level");
  return keys;
}

double Percentile(std::vector<double>& sorted, double fraction) {
  return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
}

// One change written through to disk in its own transaction, as the game does on every purchase.
// The time column is the mean per call, so it carries the share of SQLite's automatic checkpoints
// (one every 1000 changes, each syncing the log to the device); the counters give the per-call
// median, 99th percentile and worst call in microseconds.
void BM_SetInt(benchmark::State& state) {
  BenchFolder folder;
  if (const auto problem = folder.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  engine::PreferenceStore store(folder.Path());
  const auto keys = Keys();
  std::vector<double> callMicros;
  callMicros.reserve(1 << 16);
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.SetInt(keys[value % keys.size()], value);
    callMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    ++value;
  }
  if (!store.IsPersistent()) state.SkipWithError("the store could not write its database");
  std::sort(callMicros.begin(), callMicros.end());
  state.counters["call_median_us"] = Percentile(callMicros, 0.5);
  state.counters["call_p99_us"] = Percentile(callMicros, 0.99);
  state.counters["call_max_us"] = Percentile(callMicros, 1.0);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  BenchFolder folder;
  if (const auto problem = folder.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  engine::PreferenceStore store(folder.Path());
  const auto keys = Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i % keys.size()]));
    ++i;
  }
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kNanosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A start of the game on a save the size of a long-played one: opening checks the file's integrity
// and writes its backup (a copy synced to the device and renamed into place) before play begins.
void BM_OpenSave(benchmark::State& state) {
  BenchFolder folder;
  if (const auto problem = folder.Problem(); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  {
    engine::PreferenceStore store(folder.Path());
    for (int i = 0; i < 500; ++i) store.SetString("entry" + std::to_string(i), std::string(40, 'x'));
  }
  for (auto _ : state) {
    engine::PreferenceStore store(folder.Path());
    if (!store.IsPersistent()) state.SkipWithError("the store could not write its database");
  }
}
BENCHMARK(BM_OpenSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
