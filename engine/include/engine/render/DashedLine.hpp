#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// A dashed line painted flat on the ground from start to end (metres, world space). The quads
/// are built on the CPU every frame, so every field may change per frame.
struct DashedLine {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float width = 0.2f;
  float dashLength = 0.6f;
  float gapLength = 0.4f;
  /// Moves the pattern towards `end` by this many metres; animate it to make the dashes scroll.
  float dashOffset = 0.0f;
  /// Linear RGBA; alpha blended.
  glm::vec4 color{1.0f};
};

/// Part of a line covered by one dash, in metres from its start.
struct DashSpan {
  float begin = 0.0f;
  float end = 0.0f;
};

/// The dashes of a line `length` metres long: dashes of `dashLength` repeat every
/// dashLength + gapLength metres, shifted by `offset`, cut at both ends of the line. A gap of 0
/// gives one solid span. Bad values (non-finite, dash <= 0, gap < 0, more than 100000 dashes)
/// are logged as errors and give no dashes.
std::vector<DashSpan> DashSpans(float length, float dashLength, float gapLength, float offset);

}  // namespace engine
