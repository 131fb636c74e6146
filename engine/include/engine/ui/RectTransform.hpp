#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.hpp"

namespace engine {

/// A rectangle in canvas units (reference pixels) as a fraction of its parent's: the UI layout
/// of a GameObject under a Canvas. Canvas space has its origin at the parent's bottom-left
/// corner and y up; anchors and pivot are fractions of the parent's (anchors) or own (pivot)
/// size, (0, 0) bottom-left, (1, 1) top-right.
///
/// The rect is the anchors' box grown by `sizeDelta`, placed so that the pivot sits
/// `anchoredPosition` away from the anchors' point at the pivot fraction; the object's
/// Transform local scale (x, y) then scales it, and everything under it, about the pivot.
/// UiSystem lays the UI out once per frame, after LateUpdate; rect() and screenRect() are those
/// of the last layout. A rect whose inputs (its own fields, scale and parent rect) did not change
/// since then is not worked out again.
class RectTransform final : public Component {
public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  static void Fields(FieldList& f);

  /// Both anchors at once (a point when min equals max).
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Stretches over the whole parent with no margin.
  void Stretch() {
    SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
  }

  /// Last laid-out rect in its canvas's units: x, y of the bottom-left corner, then width,
  /// height, scales included.
  glm::vec4 rect() const { return rect_; }
  /// The same rect in screen pixels: x, y of the top-left corner (y down), width, height.
  glm::vec4 screenRect() const { return screenRect_; }
  /// Screen pixels per canvas unit at this element (vertically), its own and its parents'
  /// scales included: the factor that turns a font size into pixels.
  float pixelScale() const { return pixelScale_; }
  /// True once a layout has placed the element (it is under an enabled canvas).
  bool laidOut() const { return laidOut_; }

  /// Sets anchoredPosition so the pivot lands on `canvasPoint` (canvas units, as rect()),
  /// whatever the anchors, using the parent rect of the last layout.
  void MovePivotTo(glm::vec2 canvasPoint);

  /// The rect (as rect()) the element would have with `position` as its anchoredPosition, in
  /// the parent rect of the last layout: where a drag is about to move it.
  glm::vec4 RectWithPosition(glm::vec2 position) const;

  /// The layout step (UiSystem): places the rect inside `parentRect` (canvas units, as laid
  /// out, parents' scales included), offsets and sizes multiplied by `parentScale` (the product
  /// of the parents' scales), then scaled by `ownScale` about the pivot. Returns false, doing
  /// nothing, when neither these nor the element's own fields changed since the last Place.
  bool Place(glm::vec4 parentRect, glm::vec2 parentScale, glm::vec2 ownScale);
  /// A canvas's own rect: given, not derived from a parent.
  void PlaceAsRoot(glm::vec4 rect);
  /// Maps the placed rect to screen pixels: px = origin + unit * unitsToPixels, y flipped.
  void MapToScreen(glm::vec2 origin, float unitsToPixels);
  /// Product of this element's and its parents' scales.
  glm::vec2 scale() const { return scale_; }
  /// Product of the parents' scales at the last layout: canvas units per unit of
  /// anchoredPosition.
  glm::vec2 parentScale() const { return parentScale_; }

private:
  // The inputs of the last Place, to tell when it has to be worked out again.
  struct Placed {
    glm::vec4 parentRect{0.0f};
    glm::vec2 parentScale{1.0f};
    glm::vec2 ownScale{1.0f};
    glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    bool operator==(const Placed&) const = default;
  };
  Placed placed_;
  bool placedValid_ = false;
  glm::vec4 parentRect_{0.0f};
  glm::vec2 parentScale_{1.0f};
  glm::vec4 rect_{0.0f};
  glm::vec4 screenRect_{0.0f};
  glm::vec2 scale_{1.0f};
  float pixelScale_ = 1.0f;
  bool laidOut_ = false;
};

}  // namespace engine
