#pragma once
#include <string>

#include "engine/scene/FieldTraits.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Icon };
template <>
struct EnumNames<ImageShape> {
  static constexpr std::pair<ImageShape, const char*> values[] = {
      {ImageShape::Rectangle, "Rectangle"},
      {ImageShape::RoundedRectangle, "RoundedRectangle"},
      {ImageShape::Icon, "Icon"}};
};

enum class FillMethod { None, Horizontal, Radial };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<FillMethod, const char*> values[] = {
      {FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Radial, "Radial"}};
};

/// A coloured rectangle, rounded rectangle or procedural icon (IconAtlas), optionally filled
/// only in part: horizontally from the left, or radially clockwise from the top (countdowns).
/// Icons keep their square shape, centred in the rect; the colour multiplies the icon's own.
/// A radial fill draws a fan of thin slices clipped to the rect, so on an icon it draws the
/// colour only (meant for plain countdown discs and rings).
class Image final : public Graphic {
public:
  ImageShape shape = ImageShape::Rectangle;
  /// Corner radius of a rounded rectangle in canvas units (capped at half the shorter side).
  float cornerRadius = 16.0f;
  /// IconAtlas name, for shape Icon. An unknown name draws nothing and warns once.
  std::string icon;
  FillMethod fillMethod = FillMethod::None;
  /// 0..1 of the fill shown.
  float fillAmount = 1.0f;

  static void Fields(FieldList& f);
  void AppendSprites(const GraphicDraw& draw, std::vector<SpriteQuad>& out) const override;

private:
  void AppendRadial(const SpriteQuad& whole, std::vector<SpriteQuad>& out) const;
  mutable bool warnedUnknownIcon_ = false;
};

}  // namespace engine
