#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The file `<root>/<path>.json` for a resources path, or an empty path with `error` set when the
/// path is not a plain relative path that stays inside `root`: empty, absolute, with backslashes,
/// empty, "." or ".." segments, or leading outside through a symbolic link.
std::filesystem::path ResolveResourcePath(const std::filesystem::path& root, std::string_view path,
                                          std::string& error);
/// The folder `<root>/<path>`, checked as above.
std::filesystem::path ResolveResourceFolder(const std::filesystem::path& root, std::string_view path,
                                            std::string& error);
/// The file `<root>/<path>` of the game data folder (the path names its extension), checked as above.
std::filesystem::path ResolveDataFile(const std::filesystem::path& root, std::string_view path, std::string& error);

}  // namespace engine
