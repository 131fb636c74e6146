/*
 * Checks that reseeding Random's shared state replays the same sequence, and that ranges keep to
 * their bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.hpp"

using engine::Random;

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<float> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::value());
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::value(), a[static_cast<std::size_t>(i)]);
  Random::InitState(43);
  EXPECT_NE(Random::value(), a[0]);
}

TEST(RandomTest, RangesRespectTheirBounds) {
  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int n = Random::Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);  // upper bound excluded
    // Both ends of 0..2 must turn up, or a generator stuck on one value would pass.
    sawLow |= n == 0;
    sawHigh |= n == 2;
    const float f = Random::Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or reversed range gives back its first argument, so (5, 2) yields 5.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}
