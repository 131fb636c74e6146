/*
 * Turns a report into JSON and writes it whole or not at all. The text goes to a temporary file,
 * which is renamed over the target only after it was closed without error, so a failed write
 * leaves an earlier report as it was.
 */
#include "RunReport.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "OutputFile.hpp"
#include "engine/core/Debug.hpp"

namespace menagerie {

nlohmann::ordered_json ToJson(const RunReport& report) {
  // The ordered type keeps keys in the order they are added, so the assignments below set the
  // layout of the file.
  nlohmann::ordered_json json;
  json["gameSeconds"] = report.gameSeconds;
  json["frames"] = report.frames;
  json["scene"] = report.scene;
  json["cash"] = report.cash;
  json["keeperLevel"] = report.keeperLevel;
  for (RunCounter counter : RunStatistics::COUNTERS)
    json[std::string(RunStatistics::NameOf(counter))] = report.counters[static_cast<std::size_t>(counter)];
  json["tutorialSteps"] = report.tutorialSteps;
  json["scenesVisited"] = report.scenesVisited;
  json["adsShown"] = report.adsShown;
  json["errors"] = report.errors;
  return json;
}

bool WriteRunReport(const RunReport& report, const std::filesystem::path& file) {
  const std::filesystem::path temp = TemporaryBeside(file);
  // Shared way out for failures: removes the temporary file, logs the reason and returns false for
  // the caller to pass on.
  auto refuse = [&](const std::string& reason) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    engine::Debug::LogError("menagerie: the report {} was not written: {}", file.string(), reason);
    return false;
  };
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return refuse(fmt::format("cannot create {} ({})", temp.string(), std::strerror(errno)));
    out << ToJson(report).dump(2) << '\n';
    // Closed before the check, since buffered text may fail to reach the disk only now.
    out.close();
    if (!out) return refuse(fmt::format("writing {} failed", temp.string()));
  }
  // Checked again at the end: what the path names may have changed during the run.
  if (auto problem = NotARegularFile(file)) return refuse(*problem);
  std::error_code error;
  std::filesystem::rename(temp, file, error);
  if (error) return refuse(fmt::format("cannot move {} into place ({})", temp.string(), error.message()));
  return true;
}

}  // namespace menagerie
