#pragma once
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Debug.hpp"

namespace fuzz_support {

/// A folder of the fuzz run's own, made once per process and removed at exit. Each input is written
/// into it as a file, since the readers under test read files: thousands a second, so it goes in
/// shared memory where there is some ($TMPDIR, when set, wins), else in the temporary folder.
inline const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::filesystem::path base = (tmpdir && tmpdir[0]) || !std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::temp_directory_path()
                                           : std::filesystem::path("/dev/shm");
    std::string pattern = (base / "menagerie-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return std::filesystem::path(pattern);
  }();
  static const struct Remover {
    ~Remover() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } remover;
  return folder;
}

inline void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Refusals are the expected outcome of most inputs: keep them off stderr so libFuzzer's own
/// output stays readable. The level one past Error echoes no line at all. MENAGERIE_FUZZ_LOG=1
/// keeps the log, to see what one input does.
inline void QuietLog() {
  if (const char* keep = std::getenv("MENAGERIE_FUZZ_LOG"); keep && std::string_view(keep) == "1") return;
  engine::Debug::SetEchoLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

}  // namespace fuzz_support
