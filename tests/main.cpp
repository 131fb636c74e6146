#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Expected errors of refusal tests would drown the output; listeners still see every line.
  engine::Debug::SetEchoLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
