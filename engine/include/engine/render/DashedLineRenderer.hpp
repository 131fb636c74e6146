#pragma once
#include <glm/glm.hpp>

#include "engine/render/DashedLine.hpp"
#include "engine/render/Renderable.hpp"

namespace engine {

/// A dashed line painted on the ground between two world points (the guide from the keeper to
/// the next goal). Disable it to hide the line; animate dashOffset to make the dashes run.
/// Values that make no pattern (a dash of 0 or less, a negative gap, anything not finite) draw
/// nothing and are reported once, until they change to good ones.
class DashedLineRenderer : public Renderable {
public:
  /// World metres; the object's own transform does not move the line.
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float width = 0.2f;
  float dashLength = 0.6f;
  float gapLength = 0.4f;
  /// Metres the pattern is moved towards `end`.
  float dashOffset = 0.0f;
  /// Linear RGBA, alpha blended.
  glm::vec4 color{1.0f};

  /// The line as it is drawn this frame.
  DashedLine line() const;
  void Submit(RenderFrame& frame) override;

  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("start", &DashedLineRenderer::start)("end", &DashedLineRenderer::end)(
        "width", &DashedLineRenderer::width)("dashLength", &DashedLineRenderer::dashLength)(
        "gapLength", &DashedLineRenderer::gapLength)("dashOffset", &DashedLineRenderer::dashOffset)(
        "color", &DashedLineRenderer::color);
  }

private:
  bool reported_ = false;
};

}  // namespace engine
