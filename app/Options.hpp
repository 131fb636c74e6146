#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace menagerie {

/// The command line of `menagerie`, checked: every value here is usable as it stands.
struct Options {
  bool headless = false;
  /// The scripted player plays the game instead of the pointer and keyboard.
  bool autoplay = false;
  /// Scene to start in; the catalogue's first scene when unset.
  std::optional<std::string> scene;
  /// Game seconds to run, then quit; positive.
  std::optional<double> seconds;
  /// Game seconds per real second, headless only; RunSettings::kMinSpeed to kMaxSpeed.
  std::optional<double> speed;
  /// PNG of the last frame; needs `seconds` and a window.
  std::optional<std::filesystem::path> screenshot;
  /// Window size in window pixels; set only when given (portrait 540 x 1170 by default).
  std::optional<glm::ivec2> window;
  /// Folder of the preference store; the user's data folder when unset.
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::uint64_t> seed;
  /// A/B sample to put this installation into; checked against the publisher configuration
  /// once the game's data is found.
  std::optional<std::string> abSample;
  /// JSON summary of the run, written when the game ends.
  std::optional<std::filesystem::path> report;
  /// The run's inputs are written here as they come.
  std::optional<std::filesystem::path> record;
  /// Inputs recorded earlier are played back instead of a person's; never with `autoplay`.
  std::optional<std::filesystem::path> replay;
};

/// Exit code for a command line that cannot be used, and for a scene that does not exist.
constexpr int kUsageExitCode = 2;

/// Either the options, or what to print and the exit code: `--help` gives the help text and 0,
/// a bad command line one message naming the option and what it expects, and kUsageExitCode.
struct ParsedOptions {
  std::optional<Options> options;
  int exitCode = 0;
  std::string message;
};

/// `argv[0]` is the program name. Never throws and never prints.
ParsedOptions ParseOptions(int argc, const char* const* argv);

/// Reads "WIDTHxHEIGHT" (like 540x1170), each side 32 to 8192 pixels; nullopt otherwise.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text);

}  // namespace menagerie
