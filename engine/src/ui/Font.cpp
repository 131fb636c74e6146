#include "engine/ui/Font.hpp"

#include "engine/core/Debug.hpp"
#include "engine/ui/AtlasCache.hpp"
#include "ui/FontFile.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Symbols the game's labels use beyond Latin-1; those the font lacks are left out.
constexpr char32_t kExtraCharacters[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
    0x2192, 0x2193, 0x2212, 0x221E, 0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2715, 0x2716,
    0xFFFD,
};

// Blank space left between glyph fields so filtering never picks up a neighbour.
constexpr int kGap = 1;

std::vector<char32_t> AtlasCharacters() {
  std::vector<char32_t> characters;
  for (char32_t c = 0x20; c <= 0x7E; ++c) characters.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) characters.push_back(c);
  characters.insert(characters.end(), std::begin(kExtraCharacters), std::end(kExtraCharacters));
  return characters;
}

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | b[at + static_cast<std::size_t>(i)];
  return value;
}

// stb_truetype trusts the file's table directory; a truncated or foreign file would send it
// reading past the end. Checking that every table lies inside the file keeps it in bounds.
bool TablesInsideFile(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return false;
  const std::uint32_t version = BigEndian(b, 0, 4);
  if (version != 0x00010000u && version != 0x74727565u /* 'true' */) return false;
  const std::size_t tables = BigEndian(b, 4, 2);
  if (tables == 0 || 12 + 16 * tables > b.size()) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t entry = 12 + 16 * t;
    const std::uint64_t offset = BigEndian(b, entry + 8, 4);
    const std::uint64_t length = BigEndian(b, entry + 12, 4);
    if (offset + length > b.size()) return false;
  }
  return true;
}

struct Measured {
  GlyphMetrics metrics;
  int width = 0;  // of the field, padding included; 0 for a blank glyph
  int height = 0;
};

}  // namespace

Font::Font(const std::filesystem::path& ttfPath) {
  auto bytes = ReadFile(ttfPath);
  if (!bytes) {
    Debug::LogError("font: cannot read '{}'; text will be measured with a fixed advance and not drawn",
                    ttfPath.string());
    MakeFallback();
    return;
  }
  atlasName_ = fmt::format("{}-{}", ttfPath.stem().string(), static_cast<int>(kBaseSize));
  file_ = std::make_unique<FontFile>();
  file_->bytes = std::move(*bytes);
  if (!TablesInsideFile(file_->bytes) || !stbtt_InitFont(&file_->info, file_->bytes.data(), 0)) {
    Debug::LogError("font: '{}' is not a readable TrueType font; text will be measured with a "
                    "fixed advance and not drawn", ttfPath.string());
    file_.reset();
    MakeFallback();
    return;
  }
  loaded_ = MeasureGlyphs();
  if (!loaded_) {
    Debug::LogError("font: '{}' has no glyphs for text; text will be measured with a fixed "
                    "advance and not drawn", ttfPath.string());
    file_.reset();
    MakeFallback();
  }
}

Font::~Font() = default;

const Font& Font::Get(FontWeight weight) {
  if (weight == FontWeight::Bold) {
    static const Font bold(kBoldPath);
    return bold;
  }
  static const Font regular(kRegularPath);
  return regular;
}

void Font::MakeFallback() {
  glyphs_.clear();
  atlasWidth_ = atlasHeight_ = 4;
  atlas_.assign(16, 0);
  ascent_ = 0.8f * kBaseSize;
  descent_ = 0.2f * kBaseSize;
  lineHeight_ = 1.2f * kBaseSize;
  missing_ = GlyphMetrics{};
  missing_.uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
  missing_.size = {0.5f * kBaseSize, 0.7f * kBaseSize};
  missing_.bearing = {0.05f * kBaseSize, -0.7f * kBaseSize};
  missing_.advance = 0.6f * kBaseSize;
}

bool Font::MeasureGlyphs() {
  stbtt_fontinfo& info = file_->info;
  file_->scale = stbtt_ScaleForMappingEmToPixels(&info, kBaseSize);
  const float scale = file_->scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = ascent * scale;
  descent_ = -descent * scale;
  lineHeight_ = (ascent - descent + gap) * scale;

  // The field's box as stb_truetype's SDF renderer computes it: the glyph's pixel box grown by
  // the padding on every side.
  const int padding = static_cast<int>(kSdfSpread);
  auto measure = [&](char32_t codepoint, int glyph) {
    Measured m;
    m.metrics.codepoint = codepoint;
    m.metrics.glyphIndex = glyph;
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    m.metrics.advance = advance * scale;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    if (x0 != x1 && y0 != y1) {
      m.width = x1 - x0 + 2 * padding;
      m.height = y1 - y0 + 2 * padding;
      m.metrics.size = {float(m.width), float(m.height)};
      m.metrics.bearing = {float(x0 - padding), float(y0 - padding)};
    }
    return m;
  };

  std::vector<Measured> measured;
  for (char32_t c : AtlasCharacters()) {
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    if (glyph != 0) measured.push_back(measure(c, glyph));
  }
  if (measured.empty()) return false;
  measured.push_back(measure(0, 0));  // the font's own missing-glyph shape

  // Shelf packing, tallest first, so rows waste little height.
  std::vector<Measured*> order;
  for (Measured& m : measured) order.push_back(&m);
  std::stable_sort(order.begin(), order.end(),
                   [](const Measured* a, const Measured* b) { return a->height > b->height; });
  atlasWidth_ = atlasHeight_ = kAtlasSize;
  int x = kGap, y = kGap, rowHeight = 0, dropped = 0;
  for (Measured* m : order) {
    if (m->width == 0) continue;
    if (x + m->width + kGap > atlasWidth_) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    if (m->width + 2 * kGap > atlasWidth_ || y + m->height + kGap > atlasHeight_) {
      ++dropped;
      m->metrics.size = {0.0f, 0.0f};
      continue;
    }
    placements_.push_back({m->metrics.glyphIndex, x, y, m->width, m->height});
    m->metrics.uvRect = {float(x) / atlasWidth_, float(y) / atlasHeight_,
                         float(x + m->width) / atlasWidth_, float(y + m->height) / atlasHeight_};
    x += m->width + kGap;
    rowHeight = std::max(rowHeight, m->height);
  }
  if (dropped > 0) {
    Debug::LogError("font: {} glyphs did not fit the {}x{} atlas and will not draw", dropped,
                    atlasWidth_, atlasHeight_);
  }

  for (const Measured& m : measured) {
    if (m.metrics.codepoint == 0) {
      missing_ = m.metrics;
    } else {
      glyphs_.emplace(m.metrics.codepoint, m.metrics);
    }
  }
  // A font whose missing-glyph shape is blank shows '?' instead, so a gap is never silent.
  if (missing_.size.x <= 0.0f) {
    if (auto question = glyphs_.find(U'?'); question != glyphs_.end()) missing_ = question->second;
  }
  return true;
}

const std::vector<std::uint8_t>& Font::AtlasPixels() const {
  std::call_once(atlasRendered_, [this] { RenderAtlas(); });
  return atlas_;
}

void Font::RenderAtlas() const {
  if (!file_) return;  // the fallback's blank atlas is made with it
  // Everything the fields depend on: the font itself, the size and spread they are rendered at
  // and where each glyph goes (which follows from the characters asked for).
  AtlasKey key;
  key.Add(std::span<const std::uint8_t>(file_->bytes)).Add(kBaseSize).Add(kSdfSpread);
  for (const Placement& p : placements_) key.Add(p);
  atlas_ = AtlasCache::Obtain(atlasName_, key.value(), atlasWidth_, atlasHeight_, 1,
                              [this](std::vector<std::uint8_t>& pixels) { RenderFields(pixels); });
}

void Font::RenderFields(std::vector<std::uint8_t>& atlas) const {
  // Workers take the next glyph not yet taken; the glyphs' rectangles never overlap, so they
  // write to disjoint bytes. Placements run tallest first, so the slowest glyphs start early.
  std::atomic<std::size_t> next{0};
  auto render = [this, &next, &atlas] {
    const int padding = static_cast<int>(kSdfSpread);
    for (std::size_t i = next++; i < placements_.size(); i = next++) {
      const Placement& p = placements_[i];
      int width = 0, height = 0, xoff = 0, yoff = 0;
      unsigned char* field = stbtt_GetGlyphSDF(&file_->info, file_->scale, p.glyphIndex, padding, 128,
                                               128.0f / kSdfSpread, &width, &height, &xoff, &yoff);
      if (!field) continue;
      const int rows = std::min(height, p.height), columns = std::min(width, p.width);
      for (int row = 0; row < rows; ++row) {
        std::memcpy(&atlas[static_cast<std::size_t>(p.y + row) * atlasWidth_ + p.x],
                    field + static_cast<std::size_t>(row) * width, static_cast<std::size_t>(columns));
      }
      stbtt_FreeSDF(field, nullptr);
    }
  };
  const unsigned helpers = std::min(std::thread::hardware_concurrency(), 8u);
  std::vector<std::thread> threads;
  try {
    while (threads.size() + 1 < helpers) threads.emplace_back(render);
  } catch (const std::system_error&) {
    // Fewer threads than hoped for: the ones running and this one share the work.
  }
  render();
  for (std::thread& t : threads) t.join();
}

const GlyphMetrics* Font::FindGlyph(char32_t codepoint) const {
  auto found = glyphs_.find(codepoint);
  return found == glyphs_.end() ? nullptr : &found->second;
}

const GlyphMetrics& Font::GlyphFor(char32_t codepoint) const {
  const GlyphMetrics* glyph = FindGlyph(codepoint);
  return glyph ? *glyph : missing_;
}

float Font::Kerning(char32_t left, char32_t right) const {
  return Kerning(GlyphFor(left), GlyphFor(right));
}

float Font::Kerning(const GlyphMetrics& left, const GlyphMetrics& right) const {
  if (!file_ || left.glyphIndex < 0 || right.glyphIndex < 0) return 0.0f;
  return stbtt_GetGlyphKernAdvance(&file_->info, left.glyphIndex, right.glyphIndex) * file_->scale;
}

}  // namespace engine
