#pragma once
#include <string>
#include <vector>

#include "RunReport.hpp"
#include "engine/app/AppRunner.hpp"

namespace menagerie {

/// Follows a run from before its first scene load and sums it up at the end: the scenes in the
/// order they were loaded, then, on Collect, the game time, frames, save, counters and ads.
/// Lives no longer than the engine state it listens to (until Application::Reset).
class RunRecorder {
public:
  RunRecorder();
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  const std::vector<std::string>& scenesVisited() const { return scenesVisited_; }
  /// The report as things stand; call it after AppRunner::Run, while the scene is still there.
  RunReport Collect(const engine::AppRunner& runner) const;

private:
  std::vector<std::string> scenesVisited_;
  int sceneLoadedToken_ = 0;
};

}  // namespace menagerie
