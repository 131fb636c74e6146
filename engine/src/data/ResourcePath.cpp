#include "data/ResourcePath.hpp"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr const char* kExpected = "expected a path inside the resources folder, such as \"Animals/Wolf\"";

std::string Refuse(std::string_view path, std::string_view why) {
  return fmt::format("\"{}\" {} ({})", path, why, kExpected);
}

/// Checks the text of the path alone, before touching the file system.
std::string CheckSpelling(std::string_view path) {
  if (path.empty()) return Refuse(path, "is empty");
  if (path.find('\0') != std::string_view::npos) return std::string("the path contains a NUL character (") + kExpected + ")";
  if (path.front() == '/') return Refuse(path, "is absolute");
  if (path.find('\\') != std::string_view::npos) return Refuse(path, "contains a backslash");
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty()) return Refuse(path, "has an empty folder name");
    if (segment == "..") return Refuse(path, "climbs out with \"..\"");
    if (segment == ".") return Refuse(path, "has a \".\" segment");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

std::filesystem::path ResolveInside(const std::filesystem::path& root, std::string_view path,
                                    std::string_view suffix, std::string& error) {
  namespace fs = std::filesystem;
  error = CheckSpelling(path);
  if (!error.empty()) return {};
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) {
    error = "the resources folder " + root.string() + " cannot be read (" + ec.message() + ")";
    return {};
  }
  const fs::path file = fs::weakly_canonical(base / (std::string(path) + std::string(suffix)), ec);
  if (ec) {
    error = Refuse(path, "cannot be resolved (" + ec.message() + ")");
    return {};
  }
  // A link inside the folder may point anywhere: compare the resolved file with the folder.
  const fs::path inside = file.lexically_relative(base);
  if (inside.empty() || *inside.begin() == "..") {
    error = Refuse(path, "leads outside the resources folder through a link");
    return {};
  }
  return file;
}

}  // namespace

std::filesystem::path ResolveResourcePath(const std::filesystem::path& root, std::string_view path,
                                          std::string& error) {
  return ResolveInside(root, path, ".json", error);
}

std::filesystem::path ResolveResourceFolder(const std::filesystem::path& root, std::string_view path,
                                            std::string& error) {
  return ResolveInside(root, path, "", error);
}

}  // namespace engine
