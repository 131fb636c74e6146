/*
 * Turns a relative path into a file system path that stays inside a given root. The public
 * functions differ only in the suffix they add and the folder named in messages; ResolveInside
 * does the work for all of them. It first judges the text with CheckSpelling, then resolves links
 * and compares the result with the resolved root. Success leaves `error` empty; failure gives an
 * empty path.
 */
#include "data/ResourcePath.hpp"

#include <fmt/format.h>

namespace engine {
namespace {

/// What a path inside one folder must look like, for the messages.
struct FolderKind {
  std::string_view name;
  std::string_view example;
};

constexpr FolderKind kResources{"the resources folder", "Animals/Wolf"};

std::string Refuse(std::string_view path, std::string_view why, const FolderKind& kind) {
  return fmt::format("\"{}\" {} (expected a path inside {}, such as \"{}\")", path, why, kind.name, kind.example);
}

/// Checks the text of the path alone, before touching the file system.
std::string CheckSpelling(std::string_view path, const FolderKind& kind) {
  // Must come first, as front() below needs at least one character. An empty result from this
  // function means the spelling is accepted.
  if (path.empty()) return Refuse(path, "is empty", kind);
  if (path.find('\0') != std::string_view::npos)
    return fmt::format("the path contains a NUL character (expected a path inside {}, such as \"{}\")", kind.name,
                       kind.example);
  if (path.front() == '/') return Refuse(path, "is absolute", kind);
  if (path.find('\\') != std::string_view::npos) return Refuse(path, "contains a backslash", kind);
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // For the last segment `slash` is npos, and the huge length makes substr take the rest. "a//b"
    // and "a/" both yield an empty segment and are refused.
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty()) return Refuse(path, "has an empty folder name", kind);
    if (segment == "..") return Refuse(path, "climbs out with \"..\"", kind);
    if (segment == ".") return Refuse(path, "has a \".\" segment", kind);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

std::filesystem::path ResolveInside(const std::filesystem::path& root, std::string_view path,
                                    std::string_view suffix, const FolderKind& kind, std::string& error) {
  namespace fs = std::filesystem;
  error = CheckSpelling(path, kind);
  if (!error.empty()) return {};
  std::error_code ec;
  // The root is resolved as well, so that a root reached through a link still compares equal to
  // the start of the files in it.
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) {
    error = fmt::format("{} {} cannot be read ({})", kind.name, root.string(), ec.message());
    return {};
  }
  // The suffix is appended to the text, so "a.b" becomes "a.b.json" and keeps its dot.
  // weakly_canonical accepts a missing file; whether it exists is left to the caller.
  const fs::path file = fs::weakly_canonical(base / (std::string(path) + std::string(suffix)), ec);
  if (ec) {
    error = Refuse(path, "cannot be resolved (" + ec.message() + ")", kind);
    return {};
  }
  // A link inside the folder may point anywhere: compare the resolved file with the folder.
  const fs::path inside = file.lexically_relative(base);
  // With base /d/R, a file resolved to /d/x.json gives "../x.json", whose first component is "..".
  // An empty result means no relative path could be formed.
  if (inside.empty() || *inside.begin() == "..") {
    error = Refuse(path, fmt::format("leads outside {} through a link", kind.name), kind);
    return {};
  }
  return file;
}

}  // namespace

std::filesystem::path ResolveResourcePath(const std::filesystem::path& root, std::string_view path,
                                          std::string& error) {
  return ResolveInside(root, path, ".json", kResources, error);
}

std::filesystem::path ResolveResourceFolder(const std::filesystem::path& root, std::string_view path,
                                            std::string& error) {
  return ResolveInside(root, path, "", kResources, error);
}

std::filesystem::path ResolveDataFile(const std::filesystem::path& root, std::string_view path, std::string& error) {
  return ResolveInside(root, path, "", FolderKind{"the game data folder", "Config/publisher.json"}, error);
}

}  // namespace engine
