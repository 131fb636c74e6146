/*
 * Turns anchors, pivot, position and size into a rect in canvas units, then into screen pixels.
 * Place or PlaceAsRoot must run before MapToScreen, which reads the rect and scale they leave
 * behind. Canvas y points up and screen y points down.
 */
#include "engine/ui/RectTransform.hpp"

namespace engine {

void RectTransform::Fields(FieldList& f) {
  f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
      "pivot", &RectTransform::pivot)("anchoredPosition", &RectTransform::anchoredPosition)(
      "sizeDelta", &RectTransform::sizeDelta);
}

bool RectTransform::Place(glm::vec4 parentRect, glm::vec2 parentScale, glm::vec2 ownScale) {
  const Placed inputs{parentRect, parentScale, ownScale, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
  // Unchanged inputs keep the stored rect, and false tells the caller that nothing moved.
  if (placedValid_ && inputs == placed_) return false;
  placed_ = inputs;
  placedValid_ = true;
  parentRect_ = parentRect;
  parentScale_ = parentScale;
  const glm::vec2 parentMin(parentRect.x, parentRect.y), parentSize(parentRect.z, parentRect.w);
  const glm::vec2 lo = parentMin + anchorMin * parentSize;
  const glm::vec2 hi = parentMin + anchorMax * parentSize;
  // In a 100-wide parent at scale 1, anchors and pivot 0.5, position 10 and sizeDelta 20 give a
  // pivot at 60 and a rect from 50 to 70.
  const glm::vec2 pivotPoint = glm::mix(lo, hi, pivot) + anchoredPosition * parentScale;
  const glm::vec2 size = ((hi - lo) + sizeDelta * parentScale) * ownScale;
  const glm::vec2 min = pivotPoint - pivot * size;
  rect_ = {min.x, min.y, size.x, size.y};
  scale_ = parentScale * ownScale;
  laidOut_ = true;
  return true;
}

glm::vec4 RectTransform::RectWithPosition(glm::vec2 position) const {
  // The shift is measured from the position last placed, because rect_ still reflects that one
  // even if anchoredPosition has changed since.
  const glm::vec2 shift = (position - placed_.anchoredPosition) * parentScale_;
  return {rect_.x + shift.x, rect_.y + shift.y, rect_.z, rect_.w};
}

void RectTransform::PlaceAsRoot(glm::vec4 rect) {
  // Forgets the old inputs, so a later Place cannot return early and leave the root's rect
  // standing.
  placedValid_ = false;
  parentRect_ = rect;
  parentScale_ = glm::vec2(1.0f);
  rect_ = rect;
  scale_ = glm::vec2(1.0f);
  laidOut_ = true;
}

void RectTransform::MapToScreen(glm::vec2 origin, float unitsToPixels) {
  screenRect_ = {origin.x + rect_.x * unitsToPixels, origin.y - (rect_.y + rect_.w) * unitsToPixels,
                 rect_.z * unitsToPixels, rect_.w * unitsToPixels};
  pixelScale_ = unitsToPixels * scale_.y;
}

void RectTransform::MovePivotTo(glm::vec2 canvasPoint) {
  const glm::vec2 parentMin(parentRect_.x, parentRect_.y), parentSize(parentRect_.z, parentRect_.w);
  // Solves Place's pivot formula for anchoredPosition; the rect itself moves at the next Place.
  const glm::vec2 anchorPoint = parentMin + glm::mix(anchorMin, anchorMax, pivot) * parentSize;
  const glm::vec2 s(parentScale_.x != 0.0f ? parentScale_.x : 1.0f, parentScale_.y != 0.0f ? parentScale_.y : 1.0f);
  anchoredPosition = (canvasPoint - anchorPoint) / s;
}

}  // namespace engine
