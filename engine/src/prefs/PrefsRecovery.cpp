#include "prefs/PrefsRecovery.hpp"

#include "engine/core/Debug.hpp"

#include <ctime>
#include <optional>
#include <string>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside a database. They travel with it: a stale log left beside a fresh
// database would be replayed into it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxAsideNames = 100;

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local));
}

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `file` and its companions to `<file>.corrupt-<time stamp>`; returns that name, or nullopt
// with `error` telling why.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string stem = file.string() + ".corrupt-" + TimeStamp();
  fs::path aside = stem;
  for (int n = 1; Exists(aside) && n < kMaxAsideNames; ++n) aside = stem + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!Exists(companion)) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec && !fs::remove(companion, ec)) {
      error = fmt::format("'{}' could not be moved or removed: {}", companion.string(), ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

PrefsOpenResult KeepInMemory(const fs::path& file, const std::string& reason) {
  PrefsOpenResult result{nullptr, PrefsDatabase::ReadOnly(file)};
  Debug::LogError("PreferenceStore: cannot write '{}' ({}); {} saved values were read and changes are kept in "
                  "memory only for this session",
                  file.string(), reason, result.contents.values.size());
  return result;
}

}  // namespace

PrefsOpenResult OpenPrefsDatabase(const fs::path& dataDirectory, const fs::path& file) {
  std::error_code ec;
  fs::create_directories(dataDirectory, ec);
  if (ec) {
    Debug::LogError("PreferenceStore: cannot create the data folder '{}' ({}); preferences are kept in memory "
                    "only for this session",
                    dataDirectory.string(), ec.message());
    return {};
  }

  PrefsOpenAttempt attempt = PrefsDatabase::Open(file);
  if (attempt.failure == PrefsOpenFailure::Damaged) {
    std::string moveError;
    const auto aside = MoveAside(file, moveError);
    if (!aside) {
      Debug::LogError("PreferenceStore: '{}' is damaged ({}) and could not be moved aside ({}); preferences are "
                      "kept in memory only for this session",
                      file.string(), attempt.reason, moveError);
      return {};
    }
    Debug::LogError("PreferenceStore: '{}' could not be used ({}); moved it to '{}' and started with empty "
                    "preferences",
                    file.string(), attempt.reason, aside->string());
    attempt = PrefsDatabase::Open(file);
  }
  if (attempt.failure != PrefsOpenFailure::None) return KeepInMemory(file, attempt.reason);

  if (attempt.contents.skippedRows > 0) {
    Debug::LogWarning("PreferenceStore: skipped {} entries of '{}' that hold no valid value",
                      attempt.contents.skippedRows, file.string());
  }
  return {std::move(attempt.db), std::move(attempt.contents)};
}

}  // namespace engine
