/*
 * Checks the command-line parser by itself, with no game started: a test lists its arguments,
 * Parse turns them into an argv for ParseOptions, and the test inspects the options, exit code and
 * message that come back. One table holds lines that must be refused, each with the fragment its
 * message has to contain. The tests after it cover an empty line, lines that set options, and
 * help. An option that was not given has to stay unset, so that later code can tell a default from
 * a choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.hpp"

using menagerie::Options;
using menagerie::ParseOptions;

namespace {

// Takes the list by value because the program name has to go in front as argv[0]; the tests write
// only what follows it.
menagerie::ParsedOptions Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "menagerie");
  std::vector<const char*> argv;
  // The pointers borrow the strings' own buffers, so the insertion above must come first: it can
  // move the strings and leave earlier pointers dangling. No null pointer closes the array, so the
  // count is its only bound.
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct RefusedLine {
  const char* name;
  std::vector<std::string> args;
  // The message must name what is wrong.
  const char* expected;
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedLine> {};

TEST_P(RefusedCommandLine, ExitsWithUsageErrorNamingTheProblem) {
  const auto parsed = Parse(GetParam().args);
  // A refused line yields no options at all, so a caller cannot go on with a half-read set.
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, menagerie::kUsageExitCode);
  // Only a fragment is compared, which leaves the rest of the wording free to change.
  EXPECT_NE(parsed.message.find(GetParam().expected), std::string::npos) << parsed.message;
}

// Several rows sit just past a limit. The seed 18446744073709551616 is 2^64, one more than 64 bits
// can hold. Speeds 0.001 and 1e9 are positive but outside 0.1 to 10000, so they get the range
// message, while 0 gets the one about a positive number. The negative values are joined to their
// option by an equals sign, which keeps both in one argument.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedCommandLine,
    ::testing::Values(
        RefusedLine{"WindowWithoutHeight", {"--window", "540"}, "--window expects WIDTHxHEIGHT"},
        RefusedLine{"WindowWithoutWidth", {"--window", "x1170"}, "--window expects"},
        RefusedLine{"WindowZeroWide", {"--window", "0x1170"}, "--window expects"},
        RefusedLine{"WindowNegative", {"--window=-540x1170"}, "--window expects"},
        RefusedLine{"WindowTooTall", {"--window", "540x9000"}, "--window expects"},
        RefusedLine{"WindowThreeSides", {"--window", "540x1170x2"}, "--window expects"},
        RefusedLine{"WindowWords", {"--window", "widexhigh"}, "--window expects"},
        RefusedLine{"WindowLeadingSpace", {"--window", " 540x1170"}, "--window expects"},
        RefusedLine{"ScreenshotWithoutSeconds", {"--screenshot", "shot.png"}, "needs --seconds"},
        RefusedLine{"ScreenshotHeadless", {"--headless", "--seconds", "2", "--screenshot", "shot.png"},
                    "cannot be taken headless"},
        RefusedLine{"ScreenshotEmpty", {"--seconds", "2", "--screenshot", ""}, "--screenshot needs a file"},
        RefusedLine{"SpeedInAWindow", {"--speed", "4"}, "--headless"},
        RefusedLine{"SpeedZero", {"--headless", "--speed", "0"}, "--speed must be a positive number"},
        RefusedLine{"SecondsNegative", {"--seconds=-3"}, "--seconds must be a positive number"},
        RefusedLine{"SecondsNotANumber", {"--seconds", "nan"}, "--seconds must be a positive number"},
        RefusedLine{"SecondsInfinite", {"--seconds", "inf"}, "--seconds must be a positive number"},
        RefusedLine{"SecondsWord", {"--seconds", "two"}, "--seconds"},
        RefusedLine{"SecondsEmpty", {"--seconds", ""}, "--seconds is empty"},
        RefusedLine{"SecondsWithAUnit", {"--seconds", "5s"}, "not \"5s\""},
        RefusedLine{"SpeedEmpty", {"--headless", "--speed", ""}, "--speed is empty"},
        RefusedLine{"SpeedTooSlow", {"--headless", "--speed", "0.001"}, "--speed must be from 0.1 to 10000"},
        RefusedLine{"SpeedTooFast", {"--headless", "--speed", "1e9"}, "--speed must be from 0.1 to 10000"},
        RefusedLine{"SeedNegative", {"--seed=-4"}, "--seed expects a whole number"},
        RefusedLine{"SeedTooLarge", {"--seed", "18446744073709551616"}, "--seed expects a whole number"},
        RefusedLine{"SceneEmpty", {"--scene", ""}, "--scene needs a scene name"},
        RefusedLine{"DataDirEmpty", {"--data-dir", ""}, "--data-dir needs a folder"},
        RefusedLine{"AbSampleEmpty", {"--ab-sample", ""}, "--ab-sample needs a sample name"},
        RefusedLine{"ReportEmpty", {"--report", ""}, "--report needs a file name"},
        RefusedLine{"RecordEmpty", {"--record", ""}, "--record needs a file name"},
        RefusedLine{"ReplayEmpty", {"--replay", ""}, "--replay needs a file name"},
        RefusedLine{"ReplayWithAutoplay", {"--autoplay", "--replay", "run.txt"}, "choose one"},
        RefusedLine{"UnknownOption", {"--fullscreen"}, "--fullscreen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsTest, NoOptionsOpensThePortraitWindowOnTheFirstScene) {
  const auto parsed = Parse({});
  ASSERT_TRUE(parsed.options) << parsed.message;
  const Options& o = *parsed.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.scene);
  EXPECT_FALSE(o.seconds);
  EXPECT_FALSE(o.speed);
  EXPECT_FALSE(o.screenshot);
  EXPECT_FALSE(o.window) << "the runner's portrait default applies";
  EXPECT_FALSE(o.dataDir);
  EXPECT_FALSE(o.seed) << "the seed comes from the clock";
}

// Needs two command lines, because a screenshot is refused together with --headless while --speed
// is refused without it.
TEST(OptionsTest, EveryOptionIsRead) {
  const auto headless = Parse({"--headless", "--scene", "Meadow", "--seconds", "12.5", "--speed", "40",
                               "--data-dir", "/tmp/zoo", "--seed", "18446744073709551615",
                               "--window", "1080x2340", "--ab-sample", "Control", "--report", "out/run.json",
                               "--record", "out/in.txt", "--replay", "old/in.txt"});
  ASSERT_TRUE(headless.options) << headless.message;
  EXPECT_TRUE(headless.options->headless);
  EXPECT_EQ(headless.options->scene, "Meadow");
  // 12.5 and 40 have exact binary forms, so plain equality is enough here.
  EXPECT_EQ(headless.options->seconds, 12.5);
  EXPECT_EQ(headless.options->speed, 40.0);
  EXPECT_EQ(headless.options->dataDir, std::filesystem::path("/tmp/zoo"));
  // The largest seed accepted, 2^64 - 1; one more is the SeedTooLarge row above.
  EXPECT_EQ(headless.options->seed, 18446744073709551615ull);
  EXPECT_EQ(headless.options->window, glm::ivec2(1080, 2340));
  EXPECT_EQ(headless.options->abSample, "Control");
  EXPECT_EQ(headless.options->report, std::filesystem::path("out/run.json"));
  EXPECT_EQ(headless.options->record, std::filesystem::path("out/in.txt"));
  EXPECT_EQ(headless.options->replay, std::filesystem::path("old/in.txt"));

  const auto windowed = Parse({"--seconds", "2", "--screenshot", "out/shot.png"});
  ASSERT_TRUE(windowed.options) << windowed.message;
  EXPECT_EQ(windowed.options->screenshot, std::filesystem::path("out/shot.png"));
}

// Help returns no options, just as a refusal does; the zero exit code is what tells the two apart.
TEST(OptionsTest, HelpListsEveryOptionAndExitsZero) {
  const auto parsed = Parse({"--help"});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  for (const char* option : {"--headless", "--scene", "--seconds", "--speed", "--screenshot", "--window",
                             "--data-dir", "--seed", "--ab-sample", "--report", "--record", "--replay"})
    EXPECT_NE(parsed.message.find(option), std::string::npos) << option;
}

}  // namespace
