/*
 * Takes the game from command line to exit code: parse the options, find the data folder, register
 * the component types, then start and run the program. Parsing, the folder search and Start can
 * each end the process early with an exit code.
 */
#include "Options.hpp"
#include "Program.hpp"
#include "SourceFolder.hpp"

#include "core/CoreComponents.hpp"
#include "economy/EconomyComponents.hpp"
#include "engine/app/Interrupts.hpp"
#include "engine/core/Debug.hpp"
#include "player/PlayerComponents.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/WorldComponents.hpp"

#include <cstdio>
#include <system_error>

namespace {

// The link names the running binary itself, while argv[0] may be a bare name found through PATH;
// argv[0] is used only when the link cannot be read.
std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::absolute(argv0, error) : path;
}

// Every game folder's component types, so scene files can name them.
void RegisterGameComponents() {
  menagerie::RegisterCoreComponents();
  menagerie::RegisterPlayerComponents();
  menagerie::RegisterEconomyComponents();
  menagerie::RegisterUiGameComponents();
  menagerie::RegisterWorldComponents();
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that a signal however early still ends the run through its report.
  const engine::InterruptScope interrupts;

  const menagerie::ParsedOptions parsed = menagerie::ParseOptions(argc, argv);
  if (!parsed.options) {
    // Exit code 0 without options means the text is the answer asked for, so it goes to stdout.
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }

  const menagerie::SourceFolder source = menagerie::FindSourceFolder(ExecutablePath(argv[0]));
  if (!source.folder) {
    engine::Debug::LogError("menagerie: no game data: {}", source.problem);
    return menagerie::kStartFailedExitCode;
  }
  RegisterGameComponents();

  // Declared after `interrupts`, so it is destroyed first and the scope still stands during its
  // teardown.
  menagerie::Program program;
  if (const int exitCode = program.Start(*parsed.options, *source.folder); exitCode != 0) return exitCode;
  return program.Run();
}
