/*
 * Holds the colours the model builders share and the conversion they go through. Srgb turns a hex
 * value into the linear colour a vertex needs, and the palette functions are named calls to it.
 * Nothing is cached: each call converts again and returns its own copy, so no global colour has to
 * be initialised before a builder runs.
 */
#pragma once
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>

namespace engine::models {

// Colours are picked by eye as sRGB hex; vertices carry linear colour, so convert here.
inline glm::vec4 Srgb(std::uint32_t hex, float alpha = 1.0f) {
  // Takes one byte of 0xRRGGBB by its bit shift and applies the standard sRGB curve, whose short
  // linear stretch covers bytes up to 10. For 0x56B84C, shift 16 picks 0x56, or 86; 86 / 255 is
  // 0.337, which becomes about 0.093 linear.
  const auto channel = [hex](int shift) {
    const float c = static_cast<float>((hex >> shift) & 0xffU) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  // Alpha is coverage and not light, so it passes through without the curve. Bits of hex above the
  // low 24 are ignored.
  return {channel(16), channel(8), channel(0), alpha};
}

// The shared cheerful palette: saturated but soft. Species keep their own coat colours next to
// their builders.
namespace palette {
inline glm::vec4 White() { return Srgb(0xFFFFFF); }
inline glm::vec4 TintBase() { return Srgb(0xF2F2F2); }  // light grey under an instance tint
inline glm::vec4 Eye() { return Srgb(0x23212A); }
inline glm::vec4 Nose() { return Srgb(0x2E2529); }
inline glm::vec4 Skin() { return Srgb(0xF5C9A3); }
inline glm::vec4 Blush() { return Srgb(0xF59A96); }
inline glm::vec4 Khaki() { return Srgb(0xD2B77C); }
inline glm::vec4 KhakiDark() { return Srgb(0x8F7B4C); }
inline glm::vec4 KeeperGreen() { return Srgb(0x3DAA52); }
inline glm::vec4 Leather() { return Srgb(0x6E4A2F); }
inline glm::vec4 HairBrown() { return Srgb(0x6A4128); }
inline glm::vec4 Denim() { return Srgb(0x4F6FA8); }
inline glm::vec4 Wood() { return Srgb(0xC48A52); }
inline glm::vec4 WoodLight() { return Srgb(0xE2AE72); }
inline glm::vec4 WoodDark() { return Srgb(0x875A34); }
inline glm::vec4 Stone() { return Srgb(0xB4B8BD); }
inline glm::vec4 StoneDark() { return Srgb(0x868D96); }
inline glm::vec4 Sand() { return Srgb(0xEAD7A4); }
inline glm::vec4 Grass() { return Srgb(0x86CF5E); }
inline glm::vec4 GrassDark() { return Srgb(0x6DBD4E); }
inline glm::vec4 Leaf() { return Srgb(0x56B84C); }
inline glm::vec4 LeafLight() { return Srgb(0x82D15E); }
// Nature.cpp has a tree builder called Pine as well, so keep the palette:: qualifier when using
// this colour.
inline glm::vec4 Pine() { return Srgb(0x2F8A55); }
inline glm::vec4 PineLight() { return Srgb(0x3FA664); }
// Ground tiles use a colour and its companion together, Snow for the slab and SnowShade for the
// marks, so change the two as a pair to keep the marks visible.
inline glm::vec4 Snow() { return Srgb(0xF5F9FD); }
inline glm::vec4 SnowShade() { return Srgb(0xDCEAF6); }
inline glm::vec4 Ice() { return Srgb(0xB8E6F4); }
inline glm::vec4 IceLight() { return Srgb(0xDDF4FB); }
inline glm::vec4 Orange() { return Srgb(0xF7922F); }
inline glm::vec4 Red() { return Srgb(0xE9524F); }
inline glm::vec4 Yellow() { return Srgb(0xFFD447); }
inline glm::vec4 Gold() { return Srgb(0xF6C443); }
inline glm::vec4 GoldDark() { return Srgb(0xD99A22); }
inline glm::vec4 Pink() { return Srgb(0xF7A9BD); }
inline glm::vec4 Blue() { return Srgb(0x3E8EE0); }
inline glm::vec4 Sky() { return Srgb(0x86CDF2); }
inline glm::vec4 Purple() { return Srgb(0x9272DB); }
inline glm::vec4 Cash() { return Srgb(0x5DBB63); }
inline glm::vec4 CashDark() { return Srgb(0x3E9A4B); }
inline glm::vec4 CashLight() { return Srgb(0xA9E2A0); }
inline glm::vec4 Tyre() { return Srgb(0x2F3034); }
inline glm::vec4 Metal() { return Srgb(0xC9CED6); }
inline glm::vec4 Glass() { return Srgb(0xA8DDF0); }
}  // namespace palette

}  // namespace engine::models
