#include "engine/render/DashedLineRenderer.hpp"

#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

DashedLine DashedLineRenderer::line() const {
  DashedLine l;
  l.start = start;
  l.end = end;
  l.width = width;
  l.dashLength = dashLength;
  l.gapLength = gapLength;
  l.dashOffset = dashOffset;
  l.color = color;
  return l;
}

void DashedLineRenderer::Submit(RenderFrame& frame) {
  const bool finite = std::isfinite(glm::length(start)) && std::isfinite(glm::length(end)) &&
                      std::isfinite(width) && std::isfinite(dashOffset);
  // Checked here rather than left to the dash maths so that a bad value is one line, not one
  // line per frame.
  if (!finite || !(dashLength > 0.0f) || !(gapLength >= 0.0f) || !std::isfinite(dashLength + gapLength)) {
    if (!reported_)
      Debug::LogError("DashedLineRenderer on '{}': needs finite values, dashLength > 0 and gapLength "
                      ">= 0, got dashLength {} and gapLength {}; the line is not drawn",
                      name(), dashLength, gapLength);
    reported_ = true;
    return;
  }
  reported_ = false;
  frame.renderer.DrawDashedLine(line());
}

}  // namespace engine
