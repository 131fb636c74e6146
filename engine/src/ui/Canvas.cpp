#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.hpp"
#include "engine/scene/GameObject.hpp"
#include "ui/UiModule.hpp"

namespace engine {

void Canvas::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("renderMode", &Canvas::renderMode)("referenceResolution", &Canvas::referenceResolution)(
      "matchWidthOrHeight", &Canvas::matchWidthOrHeight)("sortOrder", &Canvas::sortOrder)(
      "metresPerUnit", &Canvas::metresPerUnit);
}

float Canvas::ScaleFor(glm::vec2 screenSize, glm::vec2 reference, float match) {
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screenSize.x > 0.0f) || !(screenSize.y > 0.0f))
    return 1.0f;
  // Blending the logarithms keeps a 2x wider screen and a 2x taller one symmetric around 0.5.
  const float t = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / reference.x);
  const float logHeight = std::log2(screenSize.y / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
  return ScaleFor({Screen::width(), Screen::height()}, referenceResolution,
                  matchWidthOrHeight);
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screenPixel) const {
  const float k = scaleFactor();
  return {screenPixel.x / k, (static_cast<float>(Screen::height()) - screenPixel.y) / k};
}

void Canvas::OnEnable() { UiModule::Get().AddCanvas(*this); }

void Canvas::OnDisable() {
  if (UiModule* m = UiModule::Existing()) m->RemoveCanvas(*this);
}

}  // namespace engine
