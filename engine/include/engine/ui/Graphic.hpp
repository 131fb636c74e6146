#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/RenderTypes.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

struct UiWorkCounts;

/// The textures UI sprites read, uploaded once per renderer by UiSystem.
struct UiTextures {
  TextureHandle icons;
  TextureHandle fontRegular;
  TextureHandle fontBold;
};

/// What a graphic needs to turn itself into sprites for one frame.
struct GraphicDraw {
  /// The element's rect in screen pixels: top-left corner (y down), width, height.
  glm::vec4 screenRect{0.0f};
  /// Screen pixels per canvas unit, scales included.
  float pixelScale = 1.0f;
  /// Product of the alphas of the CanvasGroups above.
  float alpha = 1.0f;
  /// Under a Button that cannot be pressed now: drawn grey.
  bool greyed = false;
  const UiTextures* textures = nullptr;
  /// Where a graphic counts work it could not reuse from the last frame (text layouts); may be
  /// null.
  UiWorkCounts* work = nullptr;

  /// `color` as it should be drawn: greyed and faded as above.
  glm::vec4 Shade(glm::vec4 color) const;
};

/// A visible UI element (Image, Text). It draws inside its object's RectTransform and, when
/// `raycastTarget`, takes the pointer: a press on it goes to the Selectable it belongs to and
/// never reaches what lies under it (other UI, the joystick, the world). A graphic whose own
/// colour is transparent still takes the pointer (that is how invisible blockers are made), and
/// so does one under a CanvasGroup faded to 0, unless the group's blocksRaycasts is off.
class Graphic : public Behaviour {
public:
  /// Display RGBA, 0..1.
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  static void Fields(FieldList& f);

  /// Appends this frame's sprites in drawing order.
  virtual void AppendSprites(const GraphicDraw& draw, std::vector<SpriteQuad>& out) const = 0;
};

}  // namespace engine
