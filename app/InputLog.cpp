/*
 * Turns recorded inputs into lines of text and back. FormatInput writes one input as its frame,
 * its kind and its values; ReadInputLog checks the header, splits each further line into words and
 * has ParseLine turn them into an input. The two sides must agree on word order and on 1 and 0 for
 * pressed and released. Reading stops at the first bad line, with a problem that names the file
 * and, once it is open, the line.
 */
#include "InputLog.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/input/Keys.hpp"

namespace menagerie {
namespace {

// Backspace sets the upper limit: a key numbered above it is refused when a recording is read.
constexpr int kKeyCount = static_cast<int>(engine::Key::Backspace) + 1;

// Accepts the text only when all of it is one number in range for T: "12x" stops at the x and is
// refused, as is an empty word. The floating-point parser also takes "inf" and "nan", hence the
// extra test.
template <class T>
std::optional<T> Number(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> Pressed(const std::string& text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

// The input on one line, or why it is not one.
std::optional<RecordedInput> ParseLine(const std::vector<std::string>& words, std::string& problem) {
  RecordedInput input;
  const auto frame = words.empty() ? std::nullopt : Number<long>(words[0]);
  if (!frame || *frame < 0) {
    problem = "a line starts with its frame, a whole number from 0";
    return std::nullopt;
  }
  input.frame = *frame;
  const std::string kind = words.size() > 1 ? words[1] : "";
  // The counts include the frame and the kind: "12 pointer 3.5 4 1" has five words, the same
  // without the last is a four-word move. Zero marks an unknown kind.
  const std::size_t wanted = kind == "key" ? 4 : kind == "pointer" ? 5 : kind == "move" ? 4 : 0;
  if (wanted == 0) {
    problem = fmt::format("\"{}\" is not an input: key, pointer or move", kind);
    return std::nullopt;
  }
  if (words.size() != wanted) {
    problem = fmt::format("a {} input has {} words, not {}", kind, wanted, words.size());
    return std::nullopt;
  }
  if (kind == "key") {
    const auto key = Number<int>(words[2]);
    const auto pressed = Pressed(words[3]);
    if (!key || *key < 0 || *key >= kKeyCount) {
      problem = fmt::format("key number {} is not one of 0 to {}", words[2], kKeyCount - 1);
      return std::nullopt;
    }
    if (!pressed) {
      problem = fmt::format("a key is pressed (1) or released (0), not \"{}\"", words[3]);
      return std::nullopt;
    }
    input.event = {engine::InputEvent::Kind::Key, glm::vec2(0.0f), static_cast<engine::Key>(*key), *pressed};
    return input;
  }
  const auto x = Number<float>(words[2]);
  const auto y = Number<float>(words[3]);
  if (!x || !y) {
    problem = fmt::format("the pointer's position \"{} {}\" is not two numbers", words[2], words[3]);
    return std::nullopt;
  }
  input.event.position = {*x, *y};
  if (kind == "move") {
    input.event.kind = engine::InputEvent::Kind::PointerMove;
    return input;
  }
  const auto pressed = Pressed(words[4]);
  if (!pressed) {
    problem = fmt::format("the pointer is pressed (1) or released (0), not \"{}\"", words[4]);
    return std::nullopt;
  }
  input.event.kind = engine::InputEvent::Kind::Pointer;
  input.event.pressed = *pressed;
  return input;
}

}  // namespace

// Positions are compared exactly. That holds across a write and a read, because fmt prints a
// finite float with enough digits to get the same value back.
bool RecordedInput::operator==(const RecordedInput& other) const {
  return frame == other.frame && event.kind == other.event.kind && event.position == other.event.position &&
         event.key == other.event.key && event.pressed == other.event.pressed;
}

std::string FormatInput(const RecordedInput& input) {
  const engine::InputEvent& e = input.event;
  switch (e.kind) {
    case engine::InputEvent::Kind::Key:
      return fmt::format("{} key {} {:d}", input.frame, static_cast<int>(e.key), e.pressed);
    case engine::InputEvent::Kind::Pointer:
      return fmt::format("{} pointer {} {} {:d}", input.frame, e.position.x, e.position.y, e.pressed);
    case engine::InputEvent::Kind::PointerMove:
      return fmt::format("{} move {} {}", input.frame, e.position.x, e.position.y);
  }
  // Reached for a kind outside the three above; the reader skips an empty line.
  return {};
}

InputLogContents ReadInputLog(const std::filesystem::path& file) {
  InputLogContents contents;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    contents.problem = fmt::format("{}: cannot be read", file.string());
    return contents;
  }
  std::string line;
  if (!std::getline(in, line) || line != kInputLogHeader) {
    contents.problem = fmt::format("{}:1: not a recording of inputs (it starts with \"{}\")", file.string(), kInputLogHeader);
    return contents;
  }
  for (int number = 2; std::getline(in, line); ++number) {
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    std::string problem;
    auto input = ParseLine(words, problem);
    // Several inputs may share a frame: 5 after 5 passes, 4 after 5 does not.
    if (input && !contents.inputs.empty() && input->frame < contents.inputs.back().frame)
      problem = fmt::format("frame {} comes after frame {}: frames never go back", input->frame,
                            contents.inputs.back().frame);
    if (!problem.empty()) {
      // A recording is taken whole or not at all, so the inputs read before the bad line are
      // dropped too.
      contents.inputs.clear();
      contents.problem = fmt::format("{}:{}: {}", file.string(), number, problem);
      return contents;
    }
    contents.inputs.push_back(*input);
  }
  return contents;
}

}  // namespace menagerie
