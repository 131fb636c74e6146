/*
 * Keeps an enabled canvas registered with UiModule and converts screen pixels to canvas units
 * through one shared scale factor.
 */
#include "engine/ui/Canvas.hpp"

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

float Canvas::scaleFactor() const {
  return Screen::ScaleFor({Screen::width(), Screen::height()}, referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screenPixel) const {
  const float k = scaleFactor();
  // Screen y grows down and canvas y grows up, hence the flip: at height 1080 and scale 2, pixel
  // (200, 80) becomes (100, 500).
  return {screenPixel.x / k, (static_cast<float>(Screen::height()) - screenPixel.y) / k};
}

void Canvas::OnEnable() { UiModule::Get().AddCanvas(*this); }

void Canvas::OnDisable() {
  if (UiModule* m = UiModule::Existing()) m->RemoveCanvas(*this);
}

}  // namespace engine
