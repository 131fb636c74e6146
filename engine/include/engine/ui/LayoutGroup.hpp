#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.hpp"
#include "engine/ui/Font.hpp"

namespace engine {

class RectTransform;

/// Arranges the active children with a RectTransform of its object in a column
/// (VerticalLayoutGroup, first child at the top) or a row (HorizontalLayoutGroup, first child on
/// the left), during the layout, before they are placed. Sizes are canvas units of the group
/// (before scales). The group sets each child's anchors to its own top-left corner and its
/// anchoredPosition; a child's localScale is not taken into account.
///
/// A child keeps its sizeDelta as its size unless the group controls that side: a column that
/// controls child width gives every child the inner width, a row gives each an equal share of
/// it (less the spacing); heights likewise. The block of children sits inside the padding by
/// `childAlignment` (its column and row are read as for text), and each child within the block's
/// cross side the same way. With `fitWidth` or `fitHeight` the group sizes itself along that
/// side to hold its children, measured by their own sizes (a scroll list's content).
class LayoutGroup : public Behaviour {
public:
  /// Left, right, top, bottom.
  glm::vec4 padding{0.0f};
  /// Between neighbouring children.
  float spacing = 0.0f;
  TextAlign childAlignment = TextAlign::TopLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool fitWidth = false;
  bool fitHeight = false;

  static void Fields(FieldList& f);

  /// Width and height the children need: their own sizes along the stacking side added up with
  /// the spacing, the largest across it, padding included.
  glm::vec2 PreferredSize() const;
  /// Layout step: sets sizeDelta along the fitted sides, given the parent rect size in the
  /// group's units, so the rect about to be placed holds the children.
  void FitToChildren(glm::vec2 parentSize);
  /// Layout step: places the children in a rect of `size` (the group's own, in its units).
  void Arrange(glm::vec2 size) const;

protected:
  /// 1 for a column (stacking along y), 0 for a row.
  virtual int stackAxis() const = 0;

private:
  template <class F>
  void ForEachChild(F&& f) const;
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
  static void Fields(FieldList& f) { LayoutGroup::Fields(f); }

protected:
  int stackAxis() const override { return 1; }
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
  static void Fields(FieldList& f) { LayoutGroup::Fields(f); }

protected:
  int stackAxis() const override { return 0; }
};

}  // namespace engine
