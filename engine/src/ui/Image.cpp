#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Debug.hpp"
#include "engine/ui/IconAtlas.hpp"

namespace engine {

void Image::Fields(FieldList& f) {
  Graphic::Fields(f);
  f("shape", &Image::shape)("cornerRadius", &Image::cornerRadius)("icon", &Image::icon)(
      "fillMethod", &Image::fillMethod)("fillAmount", &Image::fillAmount);
}

void Image::AppendSprites(const GraphicDraw& draw, std::vector<SpriteQuad>& out) const {
  SpriteQuad q;
  q.position = {draw.screenRect.x, draw.screenRect.y};
  q.size = {draw.screenRect.z, draw.screenRect.w};
  q.color = draw.Shade(color);
  if (q.size.x <= 0.0f || q.size.y <= 0.0f || q.color.a <= 0.0f) return;
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod != FillMethod::None && fill <= 0.0f) return;

  switch (shape) {
    case ImageShape::Rectangle: break;
    case ImageShape::RoundedRectangle:
      q.cornerRadius = std::min(cornerRadius * draw.pixelScale, 0.5f * std::min(q.size.x, q.size.y));
      break;
    case ImageShape::Icon: {
      const glm::vec4* uv = IconAtlas::Get().Find(icon);
      if (!uv) {
        if (!warnedUnknownIcon_) Debug::LogWarning("Image on \"{}\": no icon named \"{}\"", name(), icon);
        warnedUnknownIcon_ = true;
        return;
      }
      const float side = std::min(q.size.x, q.size.y);
      q.position += (q.size - glm::vec2(side)) * 0.5f;
      q.size = glm::vec2(side);
      q.uvRect = *uv;
      q.texture = draw.textures ? draw.textures->icons : TextureHandle{};
      break;
    }
  }

  if (fillMethod == FillMethod::Radial && fill < 1.0f) return AppendRadial(q, out);
  if (fillMethod == FillMethod::Horizontal && fill < 1.0f) {
    // Clipping keeps the rounded corners of the full shape instead of squashing it.
    q.clip = true;
    q.clipRect = {q.position.x, q.position.y, q.size.x * fill, q.size.y};
  }
  out.push_back(q);
}

void Image::AppendRadial(const SpriteQuad& whole, std::vector<SpriteQuad>& out) const {
  // A fan of slices from the centre, clockwise from the top, each a thin quad turned about the
  // centre and clipped to the rect. Round shapes keep their radius, square ones reach the
  // corners (the clip trims the overshoot).
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  const glm::vec2 centre = whole.position + whole.size * 0.5f;
  const bool round = whole.cornerRadius >= 0.5f * std::min(whole.size.x, whole.size.y) - 0.5f;
  const float reach = round ? 0.5f * std::min(whole.size.x, whole.size.y) : 0.5f * glm::length(whole.size);
  constexpr int kSlicesPerTurn = 96;
  const int slices = std::max(1, static_cast<int>(std::ceil(fill * kSlicesPerTurn)));
  const float sweep = fill * 2.0f * std::numbers::pi_v<float>;
  const float step = sweep / static_cast<float>(slices);
  // Each slice is a touch wider than its arc so neighbours overlap without gaps.
  const float width = 2.0f * reach * std::tan(step * 0.5f) + 1.0f;
  for (int i = 0; i < slices; ++i) {
    SpriteQuad s;
    s.color = whole.color;
    s.size = {width, reach};
    s.position = {centre.x - width * 0.5f, centre.y - reach};
    s.pivot = {0.5f, 1.0f};
    s.rotation = step * (static_cast<float>(i) + 0.5f);
    s.clip = true;
    s.clipRect = {whole.position.x, whole.position.y, whole.size.x, whole.size.y};
    out.push_back(s);
  }
}

}  // namespace engine
