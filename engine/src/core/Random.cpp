/*
 * Draws every value from one shared generator, so a given seed and the same sequence of calls
 * reproduce the same results. Floats come from Unit(), integers from scaling the raw 32 bits, and
 * the points in a sphere or circle from repeated float draws.
 */
#include "engine/core/Random.hpp"

#include <cmath>

namespace engine {
namespace {

struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  void Seed(std::uint64_t seed) {
    state = 0;
    // The increment must be odd for the generator to reach its full period.
    inc = (seed << 1u) | 1u;
    Next();
    state += seed ^ 0x9E3779B97F4A7C15ULL;
    Next();
  }
};

Pcg32& Generator() {
  static Pcg32 generator;
  return generator;
}

// 24 random bits give every float in [0, 1] on an even grid, both ends reachable.
float Unit() { return static_cast<float>(Generator().Next() >> 8) / 16777215.0f; }

}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().Seed(seed); }
std::uint32_t Random::NextUInt() { return Generator().Next(); }
float Random::value() { return Unit(); }

float Random::Range(float min, float max) { return min + (max - min) * Unit(); }

int Random::Range(int min, int max) {
  // An empty or reversed range returns min without advancing the generator.
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int. The span excludes max: for Range(0,
  // 10), a draw of 0x80000000 gives 5.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing here.
  const std::uint64_t r = (static_cast<std::uint64_t>(Generator().Next()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

glm::vec3 Random::insideUnitSphere() {
  // Rejecting points outside the sphere keeps the distribution uniform; about half the cube's
  // volume passes, so two tries are typical.
  while (true) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::insideUnitCircle() {
  while (true) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
