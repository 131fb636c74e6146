/*
 * Lays UTF-8 text out into positioned glyphs for a box. The text is decoded and stripped of
 * control characters, split at newlines, broken into lines that fit, then aligned and positioned
 * line by line. Breaking works in base-size pixels, and the results are scaled to the requested
 * font size. Spaces move the pen but produce no glyph.
 */
#include "engine/core/Debug.hpp"
#include "engine/ui/Font.hpp"
#include "ui/Utf8.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Lines that fit their box exactly must not be broken by rounding.
constexpr float kFitTolerance = 1e-3f;

struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;  // base-size pixels, spaces at the end left out
};

std::u32string PrintableText(std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c == U'\t') c = U' ';
    // Besides the codes below 0x20 this drops 0x7F and the range 0x80 to 0x9F; newlines stay
    // because Layout splits on them.
    if (c == U'\n' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))) out.push_back(c);
  }
  return out;
}

// Greedy breaking of one paragraph (no '\n' inside) into lines no wider than maxWidth.
void BreakParagraph(const Font& font, const std::u32string& text, std::size_t begin, std::size_t end,
                    float maxWidth, std::vector<Line>& lines) {
  // With every advance 10 and no kerning, a width of 45 breaks "ab cde" at d, where the pen would
  // reach 50; the line ends at the space with width 20 and the next one starts at c.
  std::size_t start = begin;
  while (true) {
    float pen = 0.0f, inked = 0.0f, widthAtSpace = 0.0f;
    // The value end stands for no space seen on this line yet.
    std::size_t lastSpace = end;
    const GlyphMetrics* previous = nullptr;
    std::size_t i = start;
    for (; i < end; ++i) {
      const GlyphMetrics& glyph = font.GlyphFor(text[i]);
      const float step = (previous ? font.Kerning(*previous, glyph) : 0.0f) + glyph.advance;
      if (text[i] == U' ') {
        lastSpace = i;
        widthAtSpace = inked;
      } else if (pen + step > maxWidth + kFitTolerance && i > start) {
        // The i > start test gives a line at least one glyph before it breaks here, so a box
        // narrower than a glyph still makes progress.
        break;
      }
      pen += step;
      if (text[i] != U' ') inked = pen;
      previous = &glyph;
    }
    if (i == end) {
      lines.push_back({start, end, inked});
      return;
    }
    if (lastSpace != end) {
      lines.push_back({start, lastSpace, widthAtSpace});
      start = lastSpace + 1;
    } else {
      lines.push_back({start, i, inked});  // a word wider than the box is split
      start = i;
    }
    while (start < end && text[start] == U' ') ++start;  // spaces at a break are swallowed
    // Only spaces were left after the break, so no empty line is added for them.
    if (start == end) return;
  }
}

}  // namespace

TextLayout Font::Layout(std::string_view utf8, float fontSize, TextAlign align, glm::vec2 boxSize,
                        bool wrap) const {
  TextLayout layout;
  if (!std::isfinite(fontSize) || fontSize <= 0.0f) {
    Debug::LogError("font: text size {} is not a positive number; \"{}\" is not laid out",
                    fontSize, utf8.substr(0, 40));
    return layout;
  }
  for (int axis = 0; axis < 2; ++axis) {
    if (!std::isfinite(boxSize[axis]) || boxSize[axis] < 0.0f) boxSize[axis] = 0.0f;
  }
  const std::u32string text = PrintableText(utf8);
  if (text.empty()) return layout;

  const float scale = fontSize / kBaseSize;
  const float maxWidth = wrap && boxSize.x > 0.0f ? boxSize.x / scale : std::numeric_limits<float>::infinity();
  std::vector<Line> lines;
  std::size_t paragraph = 0;
  while (true) {
    // On the last paragraph find returns npos, which min turns into the text's end. A trailing
    // newline leaves an empty paragraph, which still counts as a line.
    const std::size_t newline = std::min(text.find(U'\n', paragraph), text.size());
    BreakParagraph(*this, text, paragraph, newline, maxWidth, lines);
    if (newline == text.size()) break;
    paragraph = newline + 1;
  }

  float widest = 0.0f;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  layout.lineCount = static_cast<int>(lines.size());
  layout.size = {widest * scale, layout.lineCount * lineHeight_ * scale};
  const float column = ColumnFraction(align);
  layout.origin = {(boxSize.x - layout.size.x) * column, (boxSize.y - layout.size.y) * RowFraction(align)};

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    // Each line is aligned by its own width, while layout.origin.x comes from the widest one.
    float pen = (boxSize.x - line.width * scale) * column;
    const float baseline = layout.origin.y + (static_cast<float>(l) * lineHeight_ + ascent_) * scale;
    const GlyphMetrics* previous = nullptr;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const GlyphMetrics& glyph = GlyphFor(text[i]);
      if (previous) pen += Kerning(*previous, glyph) * scale;
      if (text[i] != U' ' && glyph.size.x > 0.0f) {
        layout.glyphs.push_back(PositionedGlyph{
            .position = {pen + glyph.bearing.x * scale, baseline + glyph.bearing.y * scale},
            .size = glyph.size * scale,
            .uvRect = glyph.uvRect,
            .codepoint = text[i],
            .line = static_cast<int>(l),
        });
      }
      pen += glyph.advance * scale;
      previous = &glyph;
    }
  }
  return layout;
}

glm::vec2 Font::Measure(std::string_view utf8, float fontSize) const {
  // With wrap off the box width sets no limit, so only newlines break lines and a zero box is
  // enough.
  return Layout(utf8, fontSize, TextAlign::TopLeft, glm::vec2(0.0f), false).size;
}

}  // namespace engine
