#include "engine/render/DashedLineRenderer.hpp"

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

void DashedLineRenderer::Submit(RenderFrame& frame) { frame.renderer.DrawDashedLine(line()); }

}  // namespace engine
