/*
 * Stacks the active children that have a RectTransform one after another along stackAxis(), and
 * can size its own rect to wrap them. UiModule::Visit calls FitToChildren before it places the
 * group and Arrange afterwards, since Arrange needs the finished size. Arrange only writes the
 * children's anchors, size and position, so they must be placed after it.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>

#include "engine/scene/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void LayoutGroup::Fields(FieldList& f) {
  Behaviour::Fields(f);
  f("padding", &LayoutGroup::padding)("spacing", &LayoutGroup::spacing)("childAlignment", &LayoutGroup::childAlignment)(
      "controlChildWidth", &LayoutGroup::controlChildWidth)("controlChildHeight", &LayoutGroup::controlChildHeight)(
      "fitWidth", &LayoutGroup::fitWidth)("fitHeight", &LayoutGroup::fitHeight);
}

template <class F>
void LayoutGroup::ForEachChild(F&& f) const {
  const Transform& t = transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf()) continue;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) f(*rt);
  }
}

glm::vec2 LayoutGroup::PreferredSize() const {
  const int along = stackAxis(), across = 1 - along;
  glm::vec2 size(0.0f);
  int count = 0;
  ForEachChild([&](const RectTransform& rt) {
    size[along] += rt.sizeDelta[along];
    size[across] = std::max(size[across], rt.sizeDelta[across]);
    ++count;
  });
  // Gaps lie only between children: three 30-unit children with spacing 10 take 90 + 20 = 110
  // before padding, which holds left, right, top, bottom in x, y, z, w.
  if (count > 1) size[along] += spacing * static_cast<float>(count - 1);
  return size + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

void LayoutGroup::FitToChildren(glm::vec2 parentSize) {
  if (!fitWidth && !fitHeight) return;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const glm::vec2 preferred = PreferredSize();
  const bool fit[2] = {fitWidth, fitHeight};
  // Place adds the anchor span to sizeDelta, so the span comes off here: to be 120 wide with
  // anchors 0 to 0.5 in a 200-wide parent, sizeDelta becomes 20.
  for (int axis = 0; axis < 2; ++axis)
    if (fit[axis]) rt->sizeDelta[axis] = preferred[axis] - (rt->anchorMax[axis] - rt->anchorMin[axis]) * parentSize[axis];
}

void LayoutGroup::Arrange(glm::vec2 size) const {
  const int along = stackAxis(), across = 1 - along;
  const glm::vec2 inner = size - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  int count = 0;
  ForEachChild([&](const RectTransform&) { ++count; });
  if (count == 0) return;
  const float gaps = spacing * static_cast<float>(count - 1);
  const bool control[2] = {controlChildWidth, controlChildHeight};
  glm::vec2 share(0.0f);
  share[along] = (inner[along] - gaps) / static_cast<float>(count);
  share[across] = inner[across];
  const auto sizeOf = [&](const RectTransform& rt) {
    glm::vec2 s = rt.sizeDelta;
    for (int axis = 0; axis < 2; ++axis)
      if (control[axis]) s[axis] = std::max(share[axis], 0.0f);
    return s;
  };
  float total = gaps;
  ForEachChild([&](const RectTransform& rt) { total += sizeOf(rt)[along]; });

  // Fractions of the free space before the block (along) and before each child (across), in
  // right-and-down terms from the padded top-left corner.
  const glm::vec2 fraction(ColumnFraction(childAlignment), RowFraction(childAlignment));
  // The free space is negative when the children overflow; a fraction above 0 then starts the
  // block before the padded edge.
  float cursor = (inner[along] - total) * fraction[along];
  ForEachChild([&](RectTransform& rt) {
    const glm::vec2 s = sizeOf(rt);
    glm::vec2 offset(0.0f);
    offset[along] = cursor;
    offset[across] = (inner[across] - s[across]) * fraction[across];
    cursor += s[along] + spacing;
    const float left = padding.x + offset.x, top = padding.z + offset.y;
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt.sizeDelta = s;
    // Canvas y points up while offsets run down, and pivot.y counts from the bottom: top 10,
    // height 40 and pivot.y 0.5 give y = -(10 + 20) = -30.
    rt.anchoredPosition = {left + rt.pivot.x * s.x, -(top + (1.0f - rt.pivot.y) * s.y)};
  });
}

}  // namespace engine
