/*
 * Tints graphics for drawing and lists the serialised fields of Graphic and CanvasGroup.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/CanvasGroup.hpp"

namespace engine {

glm::vec4 GraphicDraw::Shade(glm::vec4 color) const {
  if (greyed) {
    const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // Pulls the brightness 35 percent towards 0.62, then darkens it: white ends near 0.74 and
    // black near 0.18, so contrast shrinks.
    color = glm::vec4(glm::vec3(glm::mix(luma, 0.62f, 0.35f) * 0.85f), color.a);
  }
  color.a *= alpha;
  return color;
}

void Graphic::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
}

void CanvasGroup::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
      "blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
