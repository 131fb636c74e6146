#pragma once
#include "Options.hpp"

namespace menagerie {

/// The publisher root's template in the resources folder.
inline constexpr const char* kPublisherTemplate = "Publisher/KLManager";

/// Checks the options against the files they name and the game data folder, before anything is
/// opened or written: the report, screenshot and record files (OutputFileProblem), the save folder, the
/// scene catalogue and the start scene, the A/B sample against the publisher configuration.
/// Returns 0 when the game may start, else the exit code (kUsageExitCode for an option that
/// cannot be used, 1 for game data that cannot be), with one error logged naming the option or
/// the file and what is wrong.
int CheckOptionsBeforeStart(const Options& options);

}  // namespace menagerie
