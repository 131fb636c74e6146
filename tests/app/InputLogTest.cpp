/*
 * Checks the text format of recorded inputs in both directions: what `FormatInput` writes must
 * come back equal from `ReadInputLog`, and a damaged or absent file must give a problem message
 * instead of inputs. Each case writes its text to a file in a temporary folder of its own. The
 * damaged files are table rows that share one test body.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "InputLog.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::InputEvent;
using menagerie::RecordedInput;

// The unnamed stream closes at the end of its statement, so the text is on disk before the path is
// returned. Binary mode keeps the line ends as given.
std::filesystem::path Write(const testing_support::TempDir& dir, const std::string& text) {
  const auto file = dir.Path() / "inputs.txt";
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

TEST(InputLog, EveryKindOfInputReadsBackAsWritten) {
  // Values such as 1/3 and 1.0e-7 need enough digits to survive the trip through text. Frames 0
  // and 3 occur twice: a frame may repeat, and its inputs keep their order.
  const std::vector<RecordedInput> inputs = {
      {0, {InputEvent::Kind::Key, {}, engine::Key::W, true}},
      {0, {InputEvent::Kind::Key, {}, engine::Key::Backspace, false}},
      {3, {InputEvent::Kind::Pointer, {624.123456f, 1.0e-7f}, engine::Key::A, true}},
      {3, {InputEvent::Kind::PointerMove, {-0.5f, 2688.0f}, engine::Key::A, false}},
      {4000000, {InputEvent::Kind::Pointer, {1.0f / 3.0f, 7.0f}, engine::Key::A, false}},
  };
  testing_support::TempDir dir;
  std::string text = std::string(menagerie::kInputLogHeader) + "\n";
  for (const auto& input : inputs) text += menagerie::FormatInput(input) + "\n";
  // The extra line end leaves a blank last line, which the reader must skip.
  const auto read = menagerie::ReadInputLog(Write(dir, text + "\n"));
  ASSERT_FALSE(read.problem) << *read.problem;
  EXPECT_EQ(read.inputs, inputs) << "positions come back to the bit, blank lines are skipped";
}

struct Garbled {
  const char* name;
  const char* text;
  // The message names the file and, past the first line, the line.
  const char* says;
};

class GarbledInputLog : public ::testing::TestWithParam<Garbled> {};

TEST_P(GarbledInputLog, IsRefusedNamingTheLine) {
  testing_support::TempDir dir;
  const auto file = Write(dir, GetParam().text);
  const auto read = menagerie::ReadInputLog(file);
  // Stops the test here when there is no problem, since the lines below dereference it.
  ASSERT_TRUE(read.problem);
  EXPECT_TRUE(read.inputs.empty()) << "nothing of a garbled file is played";
  EXPECT_NE(read.problem->find(file.string()), std::string::npos) << *read.problem;
  EXPECT_NE(read.problem->find(GetParam().says), std::string::npos) << *read.problem;
}

INSTANTIATE_TEST_SUITE_P(
    InputLog, GarbledInputLog,
    ::testing::Values(
        Garbled{"Empty", "", ":1: not a recording of inputs"},
        Garbled{"SomethingElse", "{\"cash\": 3}\n", ":1: not a recording of inputs"},
        Garbled{"NoFrame", "menagerie input 1\nkey 22 1\n", ":2: a line starts with its frame"},
        Garbled{"NegativeFrame", "menagerie input 1\n-1 key 22 1\n", ":2: a line starts with its frame"},
        Garbled{"UnknownKind", "menagerie input 1\n0 key 22 1\n0 wheel 3\n", ":3: \"wheel\" is not an input"},
        Garbled{"KeyOutOfRange", "menagerie input 1\n0 key 99 1\n", ":2: key number 99"},
        Garbled{"KeyNeitherUpNorDown", "menagerie input 1\n0 key 3 yes\n", ":2: a key is pressed (1) or released (0)"},
        Garbled{"PointerShort", "menagerie input 1\n5 pointer 10 1\n", ":2: a pointer input has 5 words, not 4"},
        Garbled{"PositionNotANumber", "menagerie input 1\n5 move 10 nan\n", ":2: the pointer's position"},
        Garbled{"FramesGoBack", "menagerie input 1\n7 key 1 1\n6 key 1 0\n", ":3: frame 6 comes after frame 7"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole message is compared here, as a file that cannot be opened has no line to name.
TEST(InputLog, AMissingFileSaysSo) {
  const auto read = menagerie::ReadInputLog("/nonexistent/inputs.txt");
  ASSERT_TRUE(read.problem);
  EXPECT_EQ(*read.problem, "/nonexistent/inputs.txt: cannot be read");
}

}  // namespace
