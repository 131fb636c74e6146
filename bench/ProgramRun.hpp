#pragma once
// Running the game's own program from a benchmark: spawned with its output dropped and reaped,
// timed from spawn to exit, with the child's CPU time and peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace bench_support {

namespace fs = std::filesystem;

/// The program timed: MENAGERIE_PROGRAM=path times another build of it (an older one, to compare).
inline std::string Program() {
  const char* other = std::getenv("MENAGERIE_PROGRAM");
  return other && other[0] ? other : MENAGERIE_BINARY;
}

struct Run {
  double wallMs = 0.0;
  double cpuMs = 0.0;
  double peakMB = 0.0;
  int status = -1;
};

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The process's environment with `overrides` ("NAME=value") in place of what it had.
inline std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) {
      return entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
    });
    if (!replaced) out.push_back(entry);
  }
  out.insert(out.end(), overrides.begin(), overrides.end());
  return out;
}

// Runs the program to its end with its output dropped; wall time from spawn to reaped exit.
inline Run RunOnce(std::vector<std::string> args, const std::vector<std::string>& overrides) {
  std::vector<std::string> env = Environment(overrides);
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  rusage usage{};
  int status = 0;
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  run.peakMB = usage.ru_maxrss / 1024.0;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// A folder of the benchmark's own, removed with everything in it when it goes.
class Scratch {
public:
  explicit Scratch(std::string_view name) {
    std::string pattern = (fs::temp_directory_path() / ("menagerie-bench-" + std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

}  // namespace bench_support
