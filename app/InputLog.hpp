#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"

namespace menagerie {

/// One input of a run: an event and the frame it came before (frames counted from 0).
struct RecordedInput {
  long frame = 0;
  engine::InputEvent event;

  bool operator==(const RecordedInput& other) const;
};

/// A run's inputs as a text file, one input a line after the first line "menagerie input 1":
///   FRAME key KEY 1|0          a key pressed or released; KEY is the engine's key number
///   FRAME pointer X Y 1|0      the pointer pressed or released at X, Y (screen pixels)
///   FRAME move X Y             the pointer moved to X, Y
/// Frames never decrease. Positions are written so that they read back exactly.
inline constexpr const char* kInputLogHeader = "menagerie input 1";

std::string FormatInput(const RecordedInput& input);

/// Either the inputs of `file` in order, or what is wrong with it: "FILE: reason" or
/// "FILE:LINE: reason" for the first line that is not an input.
struct InputLogContents {
  std::vector<RecordedInput> inputs;
  std::optional<std::string> problem;
};
InputLogContents ReadInputLog(const std::filesystem::path& file);

}  // namespace menagerie
