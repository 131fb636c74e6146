#pragma once
#include <glm/glm.hpp>

#include "engine/core/Screen.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/FieldTraits.hpp"

namespace engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr std::pair<CanvasRenderMode, const char*> values[] = {
      {CanvasRenderMode::ScreenSpace, "ScreenSpace"}, {CanvasRenderMode::WorldSpace, "WorldSpace"}};
};

/// The root of a UI tree: everything under it with a RectTransform is laid out and drawn by
/// UiSystem, in hierarchy order (later siblings on top).
///
/// Screen space: the canvas covers the screen; one canvas unit is one reference pixel of
/// referenceResolution, scaled to the screen by blending the width and height ratios
/// (logarithmically) by `matchWidthOrHeight` (0: match width, 1: match height).
/// World space: the canvas is a rectangle of its RectTransform's sizeDelta canvas units centred
/// on the object's world position (at the pivot), `metresPerUnit` metres per unit, always facing
/// the camera (price labels, countdown bars, badges). World canvases draw under screen canvases.
/// Canvases draw in `sortOrder` (higher on top), then in the order they were enabled. A canvas
/// under another canvas is not a root: it is drawn as part of its parent's tree.
class Canvas final : public Behaviour {
public:
  static constexpr glm::vec2 kReferenceResolution = Screen::kReferenceSize;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  glm::vec2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;
  float metresPerUnit = 0.01f;

  static void Fields(FieldList& f);

  /// This canvas's scale at the current screen size (screen space).
  float scaleFactor() const;
  /// Screen pixels (y down) to canvas units (y up, origin bottom-left) for a screen canvas.
  glm::vec2 ScreenToCanvasPoint(glm::vec2 screenPixel) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
