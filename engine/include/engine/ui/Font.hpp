#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FontWeight { Regular, Bold };

/// Where text sits in its box: a column (left, centre, right) and a row (top, middle, bottom).
enum class TextAlign {
  TopLeft, TopCenter, TopRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  BottomLeft, BottomCenter, BottomRight,
};
/// How far across its box an alignment sits: 0 left, 0.5 centre, 1 right.
inline float ColumnFraction(TextAlign align) { return 0.5f * static_cast<float>(static_cast<int>(align) % 3); }
/// How far down its box an alignment sits: 0 top, 0.5 middle, 1 bottom.
inline float RowFraction(TextAlign align) { return 0.5f * static_cast<float>(static_cast<int>(align) / 3); }

/// One glyph of a font's atlas. Sizes are pixels at Font::kBaseSize, y down.
struct GlyphMetrics {
  char32_t codepoint = 0;
  /// u0, v0, u1, v1 of the glyph's field in the atlas (v down); empty for blank glyphs.
  glm::vec4 uvRect{0.0f};
  /// Size of that field, its distance padding included.
  glm::vec2 size{0.0f};
  /// From the pen on the baseline to the field's top-left corner.
  glm::vec2 bearing{0.0f};
  /// How far the pen moves after the glyph.
  float advance = 0.0f;
  /// The font's own glyph number (for kerning); -1 in the fallback font.
  int glyphIndex = -1;
};

/// A glyph placed by Font::Layout: a quad in box space, in pixels at the layout's font size, with
/// the origin at the box's top-left corner and y growing down.
struct PositionedGlyph {
  glm::vec2 position{0.0f};  /// top-left corner of the quad
  glm::vec2 size{0.0f};
  glm::vec4 uvRect{0.0f};
  char32_t codepoint = 0;
  int line = 0;
};

/// Text laid out in a box. Spaces produce no quads.
struct TextLayout {
  std::vector<PositionedGlyph> glyphs;
  /// The widest line (spaces at its end not counted) by the number of lines times the line
  /// height, in pixels.
  glm::vec2 size{0.0f};
  /// Top-left corner of that block in box space after alignment.
  glm::vec2 origin{0.0f};
  int lineCount = 0;
};

/// A TrueType font rasterised once into a single-channel atlas of signed distance fields, and
/// the text layout that goes with it.
///
/// The atlas holds printable ASCII, Latin-1 and a few symbols (× • … € ✓ and the like, where the
/// font has them) rendered at kBaseSize; texel value 128 is the glyph edge, higher is inside,
/// and the value changes by 128 / kSdfSpread per base-size pixel. Characters outside the atlas
/// are drawn with the font's missing-glyph shape.
///
/// A font file that cannot be read logs one error and leaves a fallback that lays out with a
/// fixed advance and draws nothing, so text still measures.
class Font {
public:
  /// Pixel size (em) the atlas is rendered at.
  static constexpr float kBaseSize = 64.0f;
  /// Base-size pixels between the glyph edge and the field's ends (0 outside, 255 inside).
  static constexpr float kSdfSpread = 8.0f;
  static constexpr int kAtlasSize = 1024;

  /// Reads `ttfPath` and measures its glyphs. The atlas itself is rendered on the first call to
  /// AtlasPixels, so measuring and layout never pay for it.
  explicit Font(const std::filesystem::path& ttfPath);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The game's fonts, DejaVu Sans and DejaVu Sans Bold from the system fonts folder, loaded on
  /// first use and kept until the end of the program.
  static const Font& Get(FontWeight weight);

  /// False when the file could not be read and this is the fallback.
  bool loaded() const { return loaded_; }

  /// atlasWidth() * atlasHeight() bytes, rows top to bottom; lives as long as the font. The
  /// first call reads the fields from the atlas cache (a millisecond) or, when the cache does
  /// not hold this font's, renders them (on several threads, a few hundred milliseconds of CPU)
  /// and stores them there; it is safe to call from any thread. A headless run never needs it.
  const std::vector<std::uint8_t>& AtlasPixels() const;
  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }

  /// Null when the character is not in the atlas.
  const GlyphMetrics* FindGlyph(char32_t codepoint) const;
  /// The glyph drawn for a character: its own, or else the missing-glyph shape.
  const GlyphMetrics& GlyphFor(char32_t codepoint) const;
  /// Pen adjustment between two characters, in base-size pixels (usually negative or 0).
  float Kerning(char32_t left, char32_t right) const;
  /// The same for glyphs already looked up.
  float Kerning(const GlyphMetrics& left, const GlyphMetrics& right) const;

  /// Vertical metrics in base-size pixels: ascent above the baseline, descent below it (positive),
  /// and the distance between baselines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }

  /// Lays out UTF-8 text (bytes that are not valid UTF-8 show as U+FFFD) at `fontSize` pixels
  /// per em in a box of `boxSize` pixels. '\n' starts a new line; '\t' counts as a space; other
  /// control characters are dropped. With `wrap` and a positive box width, lines break at spaces
  /// (the space is dropped) to stay within the width, and a word wider than the box is split.
  /// Alignment places each line within the width and the block within the height; a box of 0
  /// aligns on its corner (centred text straddles x = 0). A size that is not a positive finite
  /// number is refused with an error and gives an empty layout.
  TextLayout Layout(std::string_view utf8, float fontSize, TextAlign align, glm::vec2 boxSize,
                    bool wrap) const;
  /// Size of the text laid out on unwrapped lines, in pixels.
  glm::vec2 Measure(std::string_view utf8, float fontSize) const;

private:
  struct FontFile;
  /// Where one glyph's field goes in the atlas.
  struct Placement {
    int glyphIndex;
    int x, y, width, height;
  };

  void MakeFallback();
  bool MeasureGlyphs();
  void RenderAtlas() const;
  void RenderFields(std::vector<std::uint8_t>& atlas) const;

  std::unique_ptr<FontFile> file_;
  // The atlas's name in the atlas cache: the font file's name and the base size.
  std::string atlasName_;
  bool loaded_ = false;
  std::vector<Placement> placements_;
  mutable std::once_flag atlasRendered_;
  mutable std::vector<std::uint8_t> atlas_;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::unordered_map<char32_t, GlyphMetrics> glyphs_;
  GlyphMetrics missing_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineHeight_ = 0.0f;
};

}  // namespace engine
