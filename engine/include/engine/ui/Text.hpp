#pragma once
#include <string>

#include "engine/scene/FieldTraits.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

template <>
struct EnumNames<TextAlign> {
  static constexpr std::pair<TextAlign, const char*> values[] = {
      {TextAlign::TopLeft, "TopLeft"},       {TextAlign::TopCenter, "TopCenter"},
      {TextAlign::TopRight, "TopRight"},     {TextAlign::MiddleLeft, "MiddleLeft"},
      {TextAlign::MiddleCenter, "MiddleCenter"}, {TextAlign::MiddleRight, "MiddleRight"},
      {TextAlign::BottomLeft, "BottomLeft"}, {TextAlign::BottomCenter, "BottomCenter"},
      {TextAlign::BottomRight, "BottomRight"}};
};

enum class TextEffect { None, Outline, Shadow };
template <>
struct EnumNames<TextEffect> {
  static constexpr std::pair<TextEffect, const char*> values[] = {
      {TextEffect::None, "None"}, {TextEffect::Outline, "Outline"}, {TextEffect::Shadow, "Shadow"}};
};

/// A UTF-8 label drawn with the engine's SDF fonts inside its RectTransform. Does not take the
/// pointer unless `raycastTarget` is set, so labels never block buttons or the joystick.
///
/// The glyph layout is kept from frame to frame and worked out again only when the string, the
/// weight, the size, the alignment, wrapping or the rect's size (in the label's own units)
/// changes; moving or scaling a label, or a button's press feedback, reuses it.
class Text final : public Graphic {
public:
  Text() { raycastTarget = false; }

  std::string text;
  /// Em size in canvas units.
  float fontSize = 48.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  /// Breaks lines at spaces to fit the rect's width.
  bool wrap = false;
  /// Draws the text smaller than fontSize when, on one line, it would be wider than its rect
  /// less the effect on both sides (a count that grows a digit), never larger; such a label
  /// measures its text at each draw. Not with wrap, which breaks lines instead.
  bool shrinkToFit = false;
  /// An outline or a drop shadow keeps labels readable over the park.
  TextEffect effect = TextEffect::None;
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.75f};
  /// Outline width, or shadow offset (right and down), in canvas units.
  float effectSize = 3.0f;

  static void Fields(FieldList& f);
  void SetText(std::string value) { text = std::move(value); }
  const Font& font() const { return Font::Get(bold ? FontWeight::Bold : FontWeight::Regular); }
  /// Size of the text on one unwrapped line per '\n', in canvas units.
  glm::vec2 PreferredSize() const { return font().Measure(text, fontSize); }
  /// The em size the text is drawn at in a rect `width` canvas units wide: fontSize, or less with
  /// shrinkToFit.
  float FittedFontSize(float width) const;

  void AppendSprites(const GraphicDraw& draw, std::vector<SpriteQuad>& out) const override;

private:
  // The layout of the last draw, in canvas units of the label (font size fontSize), and what
  // it was laid out from.
  struct CachedLayout {
    std::string text;
    /// The size drawn at, fitted or not.
    float fontSize = 0.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    glm::vec2 box{-1.0f};
    TextLayout layout;
  };
  const TextLayout& LayoutFor(glm::vec2 box, float size, UiWorkCounts* work) const;
  mutable CachedLayout cache_;
};

}  // namespace engine
