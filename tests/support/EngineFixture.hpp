#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/core/Debug.hpp"

namespace testing_support {

/// One frame of the game, as the engine tests step it.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Every engine test starts from and leaves behind a fresh engine, and can read what was logged.
class EngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Application::Reset();
    token_ = engine::Debug::AddListener([this](engine::LogLevel level, std::string_view line) {
      (level == engine::LogLevel::Error ? errors : logs).emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Application::Reset();
    engine::Debug::RemoveListener(token_);
  }

  std::vector<std::string> logs;
  std::vector<std::string> errors;

private:
  int token_ = 0;
};

}  // namespace testing_support
