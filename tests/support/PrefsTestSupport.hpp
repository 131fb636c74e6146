/*
 * Gives preference tests a temporary folder, a record of logged errors and helpers for raw file
 * bytes, with a fixture that sets up the first two afresh for each test.
 */
#pragma once
#include "engine/core/Debug.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine::prefs_test {

namespace fs = std::filesystem;

class TempDir : public testing_support::TempDir {
public:
  TempDir() : testing_support::TempDir("menagerie-prefs") {}
  fs::path File() const { return Path() / PreferenceStore::kFileName; }
};

class ErrorCapture {
public:
  ErrorCapture()
      : token_(Debug::AddListener([this](LogLevel level, std::string_view line) {
          if (level == LogLevel::Error) lines_.emplace_back(line);
        })) {}
  ~ErrorCapture() { Debug::RemoveListener(token_); }
  // The listener holds this object's address, so a copy would share the token and remove the
  // listener twice.
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }

private:
  std::vector<std::string> lines_;
  int token_;
};

// Binary mode keeps the bytes as stored; a file that cannot be opened reads as empty.
inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The fixed seed gives the same bytes on each run. The top byte is taken because the low bits of
// such a generator repeat quickly.
inline std::string NoiseBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}

class PrefsTest : public testing::Test {
protected:
  TempDir dir_;
  ErrorCapture errors_;
};

}  // namespace engine::prefs_test
