#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RunStatistics.hpp"

namespace menagerie {

/// The summary of one run that `--report` writes.
struct RunReport {
  /// Game time (Time::time) when the run ended, seconds.
  double gameSeconds = 0.0;
  long frames = 0;
  /// The active scene when the run ended.
  std::string scene;
  int cash = 0;
  int keeperLevel = 0;
  /// Indexed by RunCounter.
  std::array<std::int64_t, RunStatistics::COUNTERS.size()> counters{};
  /// Tutorial steps done in the save, 0 to 6.
  int tutorialSteps = 0;
  /// Every scene loaded during the run, in load order.
  std::vector<std::string> scenesVisited;
  int adsShown = 0;
  /// Error lines logged during the run.
  int errors = 0;
};

/// The report as one JSON object, fields in a fixed order.
nlohmann::ordered_json ToJson(const RunReport& report);

/// Writes the report to `file` whole or not at all: into a temporary file beside it, then
/// renamed over it, so a reader never sees half a report and an old report stays until the new
/// one is complete. A path that now names something other than a regular file (see
/// NotARegularFile) is left alone. False, with one error logged naming the file and the reason,
/// on failure.
bool WriteRunReport(const RunReport& report, const std::filesystem::path& file);

}  // namespace menagerie
