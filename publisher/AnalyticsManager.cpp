/*
 * Appends each event to a file as one line of JSON, opening and closing the file per event, and
 * separately turns frame times into a frame-rate figure once per window. The two halves share no
 * state.
 */
#include "publisher/AnalyticsManager.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Debug.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/time/Time.hpp"

namespace menagerie {

std::filesystem::path AnalyticsManager::File() {
  return engine::PreferenceStore::DataDirectory() / FILE_NAME;
}

void AnalyticsManager::LogEvent(std::string_view name, const nlohmann::json& fields) {
  nlohmann::json line = {{"event", name}};
  if (fields.is_object()) line.update(fields);
  // The times are written after the merge, so a caller's field of the same name cannot replace
  // them, whereas a field named "event" does replace the name.
  line["gameSeconds"] = engine::Time::time();
  line["realSeconds"] = engine::Time::unscaledTime();
  const auto file = File();
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::app);
  out << line.dump() << '\n';
  out.flush();
  if (out) return;
  if (!writeFailureLogged_) {
    engine::Debug::LogError("{}: analytics events cannot be written; they are dropped", file.string());
    writeFailureLogged_ = true;
  }
}

void AnalyticsManager::CountFrame(float unscaledSeconds) {
  if (!(unscaledSeconds > 0.0f)) return;
  ++frames_;
  seconds_ += unscaledSeconds;
  // For example, 61 frames over 1.016 seconds give 60.04, stored as 60.
  if (seconds_ < FPS_WINDOW_SECONDS) return;
  // The default rounding mode rounds halves to even.
  fps_ = static_cast<float>(std::nearbyint(static_cast<double>(frames_) / seconds_));
  frames_ = 0;
  seconds_ = 0.0;
}

}  // namespace menagerie
