/*
 * Tells before a run whether an output path can be used, and names the temporary files for it. The
 * path's type is looked at first, then a probe file is really created beside it, which finds out
 * more than reading permissions would. The probe bears the name TemporaryBeside gives, so it tries
 * the same place a later write uses.
 */
#include "OutputFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

namespace menagerie {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  // A bare name like "report.json" has an empty parent path, which would not count as a folder.
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  // Appends to the name without a separator: "report.json" in process 4211 becomes
  // "report.json.part-4211". Staying in the same folder lets a rename put it in place.
  temp += ".part-" + std::to_string(::getpid());
  return temp;
}

std::optional<std::string> NotARegularFile(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Looks at the link itself; plain status would follow it and report the target's type. The type
  // is judged before `error`, because a missing file is a good answer here.
  const fs::file_status status = fs::symlink_status(file, error);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: return std::nullopt;
    case fs::file_type::directory: return fmt::format("{} is a folder, not a regular file", file.string());
    case fs::file_type::symlink:
      return fmt::format("{} is a symbolic link; name the file itself", file.string());
    case fs::file_type::block:
    case fs::file_type::character: return fmt::format("{} is a device, not a regular file", file.string());
    case fs::file_type::fifo: return fmt::format("{} is a FIFO, not a regular file", file.string());
    case fs::file_type::socket: return fmt::format("{} is a socket, not a regular file", file.string());
    default:
      if (error) return fmt::format("{} cannot be looked at ({})", file.string(), error.message());
      return fmt::format("{} is not a regular file", file.string());
  }
}

std::optional<std::string> OutputFileProblem(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path folder = FolderOf(file);
  if (!std::filesystem::is_directory(folder, error))
    return fmt::format("the folder {} does not exist or is not a folder", folder.string());
  if (auto problem = NotARegularFile(file)) return problem;
  // O_EXCL never follows or reuses what is there; the probe is removed at once.
  const std::filesystem::path probe = TemporaryBeside(file);
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fmt::format("nothing can be written in {} ({})", folder.string(), std::strerror(errno));
  ::close(fd);
  std::filesystem::remove(probe, error);
  return std::nullopt;
}

}  // namespace menagerie
