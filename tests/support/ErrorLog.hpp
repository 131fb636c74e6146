#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.hpp"

namespace testing_support {

/// Collects the error lines logged while it lives, for tests that check bad input is reported.
class ErrorLog {
public:
  ErrorLog() {
    token_ = engine::Debug::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLog() { engine::Debug::RemoveListener(token_); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  bool Mentions(const std::string& word) const {
    for (const auto& l : lines)
      if (l.find(word) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

private:
  int token_ = 0;
};

}  // namespace testing_support
