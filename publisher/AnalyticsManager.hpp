#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace menagerie {

/// Analytics events as JSON lines appended to `analytics.jsonl` in the data folder (one object per
/// line, with the game and real seconds at which it happened), and the frame-rate measure.
class AnalyticsManager {
public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  /// Real seconds over which one frame-rate figure is measured.
  static constexpr double FPS_WINDOW_SECONDS = 1.0;

  /// Appends `{"event": name, ...fields, "gameSeconds", "realSeconds"}`. A file that cannot be
  /// written logs one error per session and the event is lost.
  void LogEvent(std::string_view name, const nlohmann::json& fields);
  /// The file events go to: `analytics.jsonl` in the preference store's data folder.
  static std::filesystem::path File();

  /// Counts one frame of `unscaledSeconds`; each full window gives a new figure.
  void CountFrame(float unscaledSeconds);
  /// Frames of the last full window divided by its real seconds, to the nearest whole number
  /// (halves to even); 0 before the first window is full.
  float GetFps() const { return fps_; }

private:
  long frames_ = 0;
  double seconds_ = 0.0;
  float fps_ = 0.0f;
  bool writeFailureLogged_ = false;
};

}  // namespace menagerie
