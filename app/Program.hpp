#pragma once
#include <filesystem>
#include <memory>

#include "InputRecording.hpp"
#include "Options.hpp"
#include "RunRecorder.hpp"
#include "engine/app/AppRunner.hpp"

namespace menagerie {

/// Exit code for a game that cannot start, a screenshot or report that could not be written.
constexpr int kStartFailedExitCode = 1;

/// One run of `menagerie` from checked options: sets the engine up on the game data, owns the
/// runner and the publisher root, and writes the report once the run ends, however it ends
/// (its seconds run out, the window closes, a signal of engine::InterruptScope, even one that
/// came during start-up). The game's component types must be registered before Start.
class Program {
public:
  /// `source` is the game data folder (Src/). Returns 0 when the game is ready to Run, else the
  /// exit code, with the reason logged; options that are refused (CheckOptionsBeforeStart, a
  /// replay file that cannot be read) leave the save and every file untouched.
  int Start(const Options& options, const std::filesystem::path& source);
  /// Runs the game to its end, then writes the report; returns the exit code.
  int Run();

  /// Valid after Start; tests and scripted players hook into its frames.
  engine::AppRunner& runner() { return runner_; }

private:
  Options options_;
  engine::AppRunner runner_;
  std::unique_ptr<RunRecorder> recorder_;
  // After the runner: goes first, while the engine it watches is still there.
  std::unique_ptr<InputRecording> inputs_;
};

}  // namespace menagerie
