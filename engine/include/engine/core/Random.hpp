#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

/// The game's one source of randomness (a PCG32 stream). Seeded once per run; tests fix the seed
/// so runs repeat exactly.
class Random {
public:
  static void InitState(std::uint64_t seed);
  /// Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  /// Uniform in [min, max): the upper bound is excluded; returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [0, 1].
  static float value();
  /// Uniform inside the unit ball.
  static glm::vec3 insideUnitSphere();
  /// Uniform inside the unit disc.
  static glm::vec2 insideUnitCircle();
  static std::uint32_t NextUInt();
};

}  // namespace engine
