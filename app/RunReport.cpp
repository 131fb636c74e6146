#include "RunReport.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Debug.hpp"

namespace menagerie {
namespace {

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".part-" + std::to_string(::getpid());
  return temp;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

nlohmann::ordered_json ToJson(const RunReport& report) {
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

std::optional<std::string> ReportPathProblem(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path folder = FolderOf(file);
  if (!std::filesystem::is_directory(folder, error))
    return fmt::format("the folder {} does not exist or is not a folder", folder.string());
  if (std::filesystem::is_directory(file, error)) return fmt::format("{} is a folder", file.string());
  const std::filesystem::path probe = TemporaryBeside(file);
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out) return fmt::format("nothing can be written in {} ({})", folder.string(), std::strerror(errno));
  }
  std::filesystem::remove(probe, error);
  return std::nullopt;
}

bool WriteRunReport(const RunReport& report, const std::filesystem::path& file) {
  const std::filesystem::path temp = TemporaryBeside(file);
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
    out.close();
    if (!out) return refuse(fmt::format("writing {} failed", temp.string()));
  }
  std::error_code error;
  std::filesystem::rename(temp, file, error);
  if (error) return refuse(fmt::format("cannot move {} into place ({})", temp.string(), error.message()));
  return true;
}

}  // namespace menagerie
