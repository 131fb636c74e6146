/*
 * Turns text or a file into a JSON tree, with the cheap checks ahead of the costly steps.
 * ReadJsonFile looks at the kind and size of the file, reads it whole and hands the text to
 * ParseJsonText. That rejects blank text and NUL bytes, runs ShapeCheck over the text and only
 * then parses it a second time into a tree. A failure returns false with one message in `error`;
 * the last two functions format keys and values for such messages.
 */
#include "engine/data/JsonFile.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "engine/data/SceneFile.hpp"

namespace engine {
namespace {

using nlohmann::json;

/// A first pass over the text that builds nothing: nlohmann's parser is iterative, so this can
/// stop a depth bomb or a repeated key before any tree is made.
class ShapeCheck final : public nlohmann::json_sax<json> {
public:
  std::string error;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Frame& frame = frames_.back();
    if (!frame.keys.insert(key).second) {
      // The innermost frame is left out, so the path names the object that holds the key: the
      // second "b" in {"a": {"b": 1, "b": 2}} is reported at /a.
      error = "at " + Path(frames_.size() - 1) + ": the key \"" + key + "\" appears twice";
      return false;
    }
    frame.key = key;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // Drop nlohmann's "[json.exception.parse_error.101] " prefix; the rest has line and column.
    if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string::npos)
      what = what.substr(close + 2);
    error = "malformed JSON: " + what;
    return false;
  }

private:
  // One open object or array. Arrays use only `count`; objects use only `key` and `keys`.
  struct Frame {
    bool isObject = false;
    std::size_t count = 0;
    std::string key;
    std::set<std::string, std::less<>> keys;
  };

  // Counts an element of the enclosing array, so the index of the one being read is `count - 1`.
  // Object members are tracked by key() instead, and a top-level scalar has no frame to count in.
  bool Value() {
    if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().count;
    return true;
  }

  bool Open(bool isObject) {
    // A container is itself an element of its parent, so it is counted before its own frame goes
    // on. Without this, a first element would have a count of 0 and `count - 1` in Path would wrap
    // around.
    Value();
    // Tested before the push, so exactly kMaxJsonDepth containers may be open and the next one is
    // refused.
    if (frames_.size() >= scene_file::kMaxJsonDepth) {
      error = "at " + Path(frames_.size()) + ": arrays and objects nested deeper than " +
              std::to_string(scene_file::kMaxJsonDepth) + " levels";
      return false;
    }
    frames_.push_back(Frame{isObject, 0, {}, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  /// JSON pointer of the value being read in the first `depth` frames, shortened when long.
  std::string Path(std::size_t depth) const {
    constexpr std::size_t kShown = 120;
    std::string out;
    // The length is tested between segments, so a key is never cut in the middle and the result
    // can run past kShown by one segment.
    for (std::size_t i = 0; i < depth && out.size() < kShown; ++i) {
      const Frame& f = frames_[i];
      out += '/';
      out += f.isObject ? JsonPointerSegment(f.key) : std::to_string(f.count - 1);
    }
    if (out.size() >= kShown) out += "/...";
    return out.empty() ? "the top level" : out;
  }

  std::vector<Frame> frames_;
};

// nlohmann reports a NUL as an unexpected character like any other; a NUL in a text file is
// usually a sign of a damaged copy, so it is named as such.
std::optional<std::string> FindNulByte(std::string_view text) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view before = text.substr(0, at);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return "a NUL byte (\\0) at line " + std::to_string(line) + ", column " + std::to_string(column) +
         " (byte " + std::to_string(at) + "): JSON text holds none";
}

}  // namespace

bool ParseJsonText(std::string_view text, json& out, std::string& error) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    error = text.empty() ? "the file is empty (expected JSON)" : "the file holds only white space (expected JSON)";
    return false;
  }
  if (auto nul = FindNulByte(text)) {
    error = std::move(*nul);
    return false;
  }
  ShapeCheck check;
  // A handler that returns false stops the parse, having put its reason in `check.error` first.
  if (!json::sax_parse(text, &check)) {
    error = check.error.empty() ? "malformed JSON" : check.error;
    return false;
  }
  // ShapeCheck keeps no values, so the text is read again. Until here `out` is untouched; with
  // exceptions off, a failure now leaves a discarded value in it.
  out = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) {
    error = "malformed JSON";
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::filesystem::path& file, json& out, std::string& error) {
  std::error_code ec;
  // The error code overloads return false instead of throwing, so a path that cannot be examined
  // ends here too.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = std::filesystem::exists(file, ec) ? "not a regular file" : "no such file";
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read the file (" + ec.message() + ")";
    return false;
  }
  // Checked before any of the content is read into memory. The shift by 20 divides by 1,048,576 to
  // give MiB.
  if (size > scene_file::kMaxFileBytes) {
    error = "the file is " + std::to_string(size) + " bytes, over the size limit of " +
            std::to_string(scene_file::kMaxFileBytes >> 20) + " MiB for a data file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read the file";
    return false;
  }
  return ParseJsonText(text, out, error);
}

std::string JsonPointerSegment(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    // JSON Pointer reserves these two characters: the key a/b~c becomes a~1b~0c. Going through the
    // key once keeps the "~" of a new escape from being escaped again.
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string DescribeJson(const json& value) {
  constexpr std::size_t kLongest = 60;
  // An indent of -1 keeps the text on one line. The `replace` handler substitutes invalid UTF-8,
  // where the default handler would throw while an error is being described.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

}  // namespace engine
