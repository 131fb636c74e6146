#pragma once
#include "engine/ui/Font.hpp"

#include <stb_truetype.h>

#include <vector>

namespace engine {

/// The font file's bytes and stb_truetype's view of them; the view points into the bytes, so
/// they live and move together.
struct Font::FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  /// Font units to base-size pixels.
  float scale = 0.0f;
};

}  // namespace engine
