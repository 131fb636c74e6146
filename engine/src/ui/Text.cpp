/*
 * Turns a label into one distance-field quad per laid-out glyph. AppendSprites picks a font size
 * that fits, gets the layout in the label's own units from a one-entry cache, then scales it to
 * screen pixels and adds the outline or shadow settings shared by all its quads.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>

#include "engine/ui/UiSystem.hpp"

namespace engine {

void Text::Fields(FieldList& f) {
  Graphic::Fields(f);
  f("text", &Text::text)("fontSize", &Text::fontSize)("alignment", &Text::alignment)("bold", &Text::bold)(
      "wrap", &Text::wrap)("shrinkToFit", &Text::shrinkToFit)("effect", &Text::effect)(
      "effectColor", &Text::effectColor)("effectSize", &Text::effectSize);
}

float Text::FittedFontSize(float width) const {
  if (!shrinkToFit || wrap) return fontSize;
  // Both sides give up effectSize: a width of 110 with an effect of 5 leaves 100, so text 125 wide
  // at size 20 drops to 16.
  const float room = width - (effect == TextEffect::None ? 0.0f : 2.0f * effectSize);
  const float wide = PreferredSize().x;
  return room > 0.0f && wide > room ? fontSize * room / wide : fontSize;
}

const TextLayout& Text::LayoutFor(glm::vec2 box, float size, UiWorkCounts* work) const {
  CachedLayout& c = cache_;
  // Every input of the layout must be compared here and stored below, or a change to it would keep
  // showing old glyphs. The returned reference holds only until the next miss overwrites it.
  if (c.box == box && c.fontSize == size && c.alignment == alignment && c.bold == bold && c.wrap == wrap &&
      c.text == text)
    return c.layout;
  c.layout = font().Layout(text, size, alignment, box, wrap);
  c.text = text;
  c.fontSize = size;
  c.alignment = alignment;
  c.bold = bold;
  c.wrap = wrap;
  c.box = box;
  if (work) ++work->textLayouts;
  return c.layout;
}

void Text::AppendSprites(const GraphicDraw& draw, std::vector<SpriteQuad>& out) const {
  const float k = draw.pixelScale;
  const glm::vec4 shaded = draw.Shade(color);
  // Passing this test also means k is not zero, which the division below relies on.
  if (text.empty() || !(fontSize * k > 0.5f) || shaded.a <= 0.0f) return;
  // Layout scales with the font size and the box together, so laying out in the label's own
  // units and scaling to pixels gives the same glyphs and survives moves and press feedback.
  const glm::vec2 box = glm::vec2(draw.screenRect.z, draw.screenRect.w) / k;
  const float size = FittedFontSize(box.x);
  const float pixelSize = size * k;
  // Fitting may have shrunk the size, and the outline divides by it.
  if (!(pixelSize > 0.5f)) return;
  const TextLayout& layout = LayoutFor(box, size, draw.work);

  SpriteQuad q;
  q.mode = SpriteMode::SdfText;
  q.color = shaded;
  q.texture = draw.textures ? (bold ? draw.textures->fontBold : draw.textures->fontRegular) : TextureHandle{};
  const float effectPixels = effectSize * draw.pixelScale;
  if (effect == TextEffect::Outline && effectPixels > 0.0f) {
    // Screen pixels to distance units: the field changes by 128/spread per base-size pixel.
    const float basePixels = effectPixels * Font::kBaseSize / pixelSize;
    // Glyph edges sit at 128 of 255, about 0.5, so the 0.45 cap keeps the outline within the range
    // the field stores outside them.
    q.sdf.outlineWidth = std::min(basePixels * (128.0f / Font::kSdfSpread) / 255.0f, 0.45f);
    q.sdf.outlineColor = draw.Shade(effectColor);
  } else if (effect == TextEffect::Shadow && effectPixels > 0.0f) {
    q.sdf.shadowOffset = glm::vec2(effectPixels);
    q.sdf.shadowColor = draw.Shade(effectColor);
  }
  const glm::vec2 topLeft(draw.screenRect.x, draw.screenRect.y);
  for (const PositionedGlyph& g : layout.glyphs) {
    q.position = topLeft + g.position * k;
    q.size = g.size * k;
    q.uvRect = g.uvRect;
    out.push_back(q);
  }
}

}  // namespace engine
