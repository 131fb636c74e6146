/*
 * Turns the command line into Options or into a refusal with its message and exit code. CLI11 only
 * sets the flags and hands over each value as raw text; the values are then checked one option at
 * a time, and the first problem ends the work. Whether an option was given is asked of CLI11 and
 * not judged by its text, so an empty value is refused instead of passing for an absent option.
 * Some checks read results of earlier ones, so their order matters.
 */
#include "Options.hpp"

#include "engine/app/AppRunner.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace menagerie {
namespace {

constexpr int kMinWindowSide = 32;
constexpr int kMaxWindowSide = 8192;

// One side of a window size, or nothing. "540" gives 540; "540px" stops at the "p" and is refused,
// and so are 31 and 8193, just outside the range.
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign, so " 540" and "+540" fail here. It also
  // reports a number too large for an int as an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || text.front() == '-') return std::nullopt;
  if (value < kMinWindowSide || value > kMaxWindowSide) return std::nullopt;
  return value;
}

// Leaves the options unset, which tells the caller to print the message and exit. The text already
// ends with a newline.
ParsedOptions Refuse(std::string message) {
  return {std::nullopt, kUsageExitCode,
          fmt::format("menagerie: {}\nRun menagerie --help for the options.\n", message)};
}

// The whole text must be one number. Parsing into an unsigned type takes no minus sign, so "-1" is
// an error and does not wrap round to a huge seed; a number beyond 64 bits is an error too. 0 is a
// valid seed.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Read by hand rather than by CLI11, which takes "" for 0 and "5s" for 5.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan" as numbers, which is why the finite check is needed.
  // "5s" stops before the "s" and fails on stop != end, while "1e3" is accepted as 1000.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// What is wrong with `text` as a positive number of `what`, or nothing when it is one.
std::optional<std::string> PositiveNumberProblem(const char* option, const std::string& text, const char* what) {
  // Empty text gets its own message, since the general one would end in a bare pair of quotes.
  if (text.empty()) return fmt::format("{} is empty: it needs a positive number of {}", option, what);
  const auto value = ParseNumber(text);
  if (!value || *value <= 0.0)
    return fmt::format("{} must be a positive number of {}, not \"{}\"", option, what, text);
  return std::nullopt;
}

}  // namespace

// Splits at the first "x": "540x1170" gives 540 and 1170. A second "x" stays in the height, so
// "540x1170x2" fails there, and "540x" fails on an empty height.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParseSide(std::string_view(text).substr(0, x));
  const auto height = ParseSide(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return glm::ivec2(*width, *height);
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  CLI::App cli{"Menagerie: a portrait, one-thumb zoo-keeper idle-tycoon game.", "menagerie"};
  Options o;
  // CLI11 keeps references to these strings and fills them during parse, so they must outlive that
  // call. They stay text so that the checks below can quote exactly what was typed.
  std::string scene, seconds, speed, screenshot, window, dataDir, seed, abSample, report, record, replay;

  cli.add_flag("--headless", o.headless, "Run without a window, GL context or audio device");
  cli.add_flag("--autoplay", o.autoplay,
               "A scripted player plays: it catches, pens, sells and cashes in through the joystick and buttons");
  auto* sceneOpt = cli.add_option("--scene", scene, "Start in this scene of the catalogue (default: the first)")
                       ->type_name("NAME");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Game seconds to run, then quit")->type_name("N");
  auto* speedOpt = cli.add_option("--speed", speed,
                                  fmt::format("Headless: game seconds per real second, {} to {} (default: as fast as "
                                              "possible with --seconds, else real time)",
                                              engine::RunSettings::kMinSpeed, engine::RunSettings::kMaxSpeed))
                       ->type_name("X");
  auto* screenshotOpt = cli.add_option("--screenshot", screenshot,
                                       "With --seconds, in a window: write the last frame to this PNG")
                            ->type_name("FILE");
  auto* windowOpt = cli.add_option("--window", window, "Window size in pixels (default 540x1170)")
                        ->type_name("WxH");
  auto* dataDirOpt = cli.add_option("--data-dir", dataDir,
                                    "Folder of the saved game (default $XDG_DATA_HOME/menagerie "
                                    "or ~/.local/share/menagerie)")
                         ->type_name("DIR");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's randomness (default: from the clock)")
                      ->type_name("N");
  auto* abSampleOpt = cli.add_option("--ab-sample", abSample,
                                     "Put this installation into the A/B sample NAME of Src/Config/publisher.json")
                          ->type_name("NAME");
  auto* reportOpt = cli.add_option("--report", report, "Write a JSON summary of the run to FILE when the game ends")
                        ->type_name("FILE");

  auto* recordOpt = cli.add_option("--record", record,
                                   "Write the run's inputs (keys, pointer presses and moves, by frame) to FILE")
                        ->type_name("FILE");
  auto* replayOpt = cli.add_option("--replay", replay,
                                   "Play back the inputs of a --record FILE instead of a person's")
                        ->type_name("FILE");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // This handler must come before the one for ParseError, its base class; otherwise --help would
    // be refused as a bad command line.
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return Refuse(e.what());
  }

  if (*sceneOpt) {
    if (scene.empty()) return Refuse("--scene needs a scene name");
    o.scene = scene;
  }
  if (*secondsOpt) {
    // Once this check has passed, ParseNumber on the same text is sure to give a value.
    if (auto problem = PositiveNumberProblem("--seconds", seconds, "game seconds")) return Refuse(*problem);
    o.seconds = ParseNumber(seconds);
  }
  if (*speedOpt) {
    if (auto problem = PositiveNumberProblem("--speed", speed, "game seconds per real second"))
      return Refuse(*problem);
    o.speed = ParseNumber(speed);
    // Both limits are themselves allowed. The message quotes the typed text, not the parsed
    // number.
    if (*o.speed < engine::RunSettings::kMinSpeed || *o.speed > engine::RunSettings::kMaxSpeed)
      return Refuse(fmt::format("--speed must be from {} to {} game seconds per real second, not {}",
                                engine::RunSettings::kMinSpeed, engine::RunSettings::kMaxSpeed, speed));
    // The flags were set during parse, so it makes no difference whether --headless stands before
    // or after --speed.
    if (!o.headless) return Refuse("--speed paces a headless run; a window runs in real time (add --headless)");
  }
  if (*screenshotOpt) {
    if (screenshot.empty()) return Refuse("--screenshot needs a file name");
    if (o.headless) return Refuse("--screenshot cannot be taken headless: there is no frame to read "
                                  "(run with a window, under xvfb-run where there is no display)");
    // Reads the result of the --seconds block, so this one must stay below it.
    if (!o.seconds) return Refuse("--screenshot is of the last frame and needs --seconds N");
    o.screenshot = screenshot;
  }
  if (*windowOpt) {
    // A failed parse leaves the window unset, but then the refusal returns without `o`, so the
    // caller never sees that state.
    o.window = ParseWindowSize(window);
    if (!o.window)
      return Refuse(fmt::format("--window expects WIDTHxHEIGHT with each side {} to {} pixels, like "
                                "540x1170, not \"{}\"", kMinWindowSide, kMaxWindowSide, window));
  }
  if (*dataDirOpt) {
    if (dataDir.empty()) return Refuse("--data-dir needs a folder");
    o.dataDir = dataDir;
  }
  if (*seedOpt) {
    o.seed = ParseSeed(seed);
    // Unset here means unreadable text, not seed 0: the test is on the optional and not on the
    // number in it.
    if (!o.seed) return Refuse(fmt::format("--seed expects a whole number from 0 to {}, not \"{}\"",
                                           std::numeric_limits<std::uint64_t>::max(), seed));
  }
  if (*abSampleOpt) {
    if (abSample.empty()) return Refuse("--ab-sample needs a sample name");
    o.abSample = abSample;
  }
  if (*reportOpt) {
    if (report.empty()) return Refuse("--report needs a file name");
    o.report = report;
  }
  if (*recordOpt) {
    if (record.empty()) return Refuse("--record needs a file name");
    o.record = record;
  }
  if (*replayOpt) {
    if (replay.empty()) return Refuse("--replay needs a file name");
    // Either one would drive the game by itself. --record is not restricted in this way and goes
    // with both.
    if (o.autoplay) return Refuse("--replay plays recorded inputs and --autoplay its own: choose one");
    o.replay = replay;
  }
  return {o, 0, {}};
}

}  // namespace menagerie
