#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Reads a data file of the game (scenes, templates, catalogue, configuration): refuses a file
/// that is not a regular file, is larger than scene_file::kMaxFileBytes or empty, holds a NUL byte
/// (with its line and column), malformed JSON (with nlohmann's line and column), nesting deeper
/// than scene_file::kMaxJsonDepth and repeated keys. On failure `error` says what was wrong and
/// where (without the file name).
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

/// One JSON-pointer segment ("~" and "/" escaped), without the leading slash.
std::string JsonPointerSegment(std::string_view key);

/// A short rendering of a value for error messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace engine
