#include "prefs/PrefsFiles.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside a database. They travel with it: a stale log left beside a fresh
// database would be replayed into it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideNames = 100;

std::string LocalTime(std::time_t when, const char* format) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

}  // namespace

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

bool PathExists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

void RemoveWithCompanions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kCompanionSuffixes) fs::remove(WithSuffix(file, suffix), ec);
}

std::optional<fs::path> KeepAside(const fs::path& file, std::string& error) {
  const std::string stem = file.string() + ".corrupt-" + LocalTime(std::time(nullptr), "%Y%m%d-%H%M%S");
  fs::path aside = stem;
  for (int n = 1; PathExists(aside) && n < kMaxAsideNames; ++n) aside = stem + "-" + std::to_string(n);

  std::error_code ec;
  fs::create_hard_link(file, aside, ec);
  // A file system without hard links gets a copy, which keeps the bytes just as well.
  if (ec) fs::copy_file(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!PathExists(companion)) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec && !fs::remove(companion, ec)) {
      error = fmt::format("'{}' could not be moved or removed: {}", companion.string(), ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

std::string WrittenAt(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? LocalTime(info.st_mtime, "%Y-%m-%d %H:%M:%S") : "at an unknown time";
}

}  // namespace engine
