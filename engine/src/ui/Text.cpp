#include "engine/ui/Text.hpp"

#include <algorithm>

namespace engine {

void Text::Fields(FieldList& f) {
  Graphic::Fields(f);
  f("text", &Text::text)("fontSize", &Text::fontSize)("alignment", &Text::alignment)("bold", &Text::bold)(
      "wrap", &Text::wrap)("effect", &Text::effect)("effectColor", &Text::effectColor)(
      "effectSize", &Text::effectSize);
}

void Text::AppendSprites(const GraphicDraw& draw, std::vector<SpriteQuad>& out) const {
  const float pixelSize = fontSize * draw.pixelScale;
  const glm::vec4 shaded = draw.Shade(color);
  if (text.empty() || !(pixelSize > 0.5f) || shaded.a <= 0.0f) return;
  const glm::vec2 box(draw.screenRect.z, draw.screenRect.w);
  const TextLayout layout = font().Layout(text, pixelSize, alignment, box, wrap);

  SpriteQuad q;
  q.mode = SpriteMode::SdfText;
  q.color = shaded;
  q.texture = draw.textures ? (bold ? draw.textures->fontBold : draw.textures->fontRegular) : TextureHandle{};
  const float effectPixels = effectSize * draw.pixelScale;
  if (effect == TextEffect::Outline && effectPixels > 0.0f) {
    // Screen pixels to distance units: the field changes by 128/spread per base-size pixel.
    const float basePixels = effectPixels * Font::kBaseSize / pixelSize;
    q.sdf.outlineWidth = std::min(basePixels * (128.0f / Font::kSdfSpread) / 255.0f, 0.45f);
    q.sdf.outlineColor = draw.Shade(effectColor);
  } else if (effect == TextEffect::Shadow && effectPixels > 0.0f) {
    q.sdf.shadowOffset = glm::vec2(effectPixels);
    q.sdf.shadowColor = draw.Shade(effectColor);
  }
  const glm::vec2 topLeft(draw.screenRect.x, draw.screenRect.y);
  for (const PositionedGlyph& g : layout.glyphs) {
    q.position = topLeft + g.position;
    q.size = g.size;
    q.uvRect = g.uvRect;
    out.push_back(q);
  }
}

}  // namespace engine
