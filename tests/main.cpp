#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"
#include "engine/ui/AtlasCache.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Expected errors of refusal tests would drown the output; listeners still see every line.
  engine::Debug::SetEchoLevel(engine::LogLevel::Error);
  // Tests build atlases afresh and leave the user's cache folder alone; the cache's own tests
  // point it, and the folder of shipped atlases, at folders of their own.
  engine::AtlasCache::SetDirectory(std::nullopt);
  engine::AtlasCache::SetShippedDirectory(std::nullopt);
  return RUN_ALL_TESTS();
}
