#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct IconShape;

/// Procedural icons rasterised once into one RGBA texture when its pixels are first asked for,
/// or read from the AtlasCache (premultiplied edges are not used: colours are straight, alpha is
/// coverage). Each icon is a list of flat-coloured shapes
/// (circles, ellipses, rings, arcs, rounded rectangles, thick lines and polygons) in a 100 x 100
/// box, y down, read from a JSON file:
///
///   { "icons": { "coin": [ {"shape": "circle", "at": [50, 50], "radius": 44, "color": "#F2B82E"},
///                          {"shape": "line", "from": [..], "to": [..], "width": 6, "color": ..} ] } }
///
/// Shapes: circle (at, radius), ellipse (at, radii), ring (at, radius, width), arc (at, radius,
/// width, degrees [from, to], clockwise from the top), rect (at = top-left, size, optional
/// radius), line (from, to, width; round ends), polygon (points). Colours are "#RRGGBB" or
/// "#RRGGBBAA". A bad shape is logged with the file and JSON path and left out; the rest of the
/// icon still draws. A file may hold kMaxIcons icons of kMaxShapesPerIcon shapes each, so a
/// damaged file cannot ask for an atlas larger than memory.
class IconAtlas {
public:
  static constexpr int kCellSize = 128;
  static constexpr int kColumns = 8;
  static constexpr std::size_t kMaxIcons = 256;
  static constexpr std::size_t kMaxShapesPerIcon = 64;

  /// Reads the icons in `file` and gives each its cell; the pixels wait for the first call to
  /// pixels(). A file that cannot be read, is refused as a data file (see ReadJsonFile) or holds
  /// too many icons logs one error and gives an empty atlas (one
  /// transparent cell).
  explicit IconAtlas(const std::filesystem::path& file);
  ~IconAtlas();
  IconAtlas(const IconAtlas&) = delete;
  IconAtlas& operator=(const IconAtlas&) = delete;

  /// The game's icons, UI/Icons.json in the current resources folder (Resources::root()), built
  /// on first use of that folder and kept until the end of the program.
  static const IconAtlas& Get();

  bool Has(std::string_view name) const { return uv_.find(name) != uv_.end(); }
  /// u0, v0, u1, v1 of the icon's cell (v down), or null for an unknown name.
  const glm::vec4* Find(std::string_view name) const;
  std::vector<std::string> names() const;

  /// width() * height() * 4 bytes, rows top to bottom; lives as long as the atlas. The first
  /// call reads them from the atlas cache or rasterises (and stores) them; safe from any thread.
  /// Layout and lookups never need them, so a headless run never pays for them.
  const std::vector<std::uint8_t>& pixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

private:
  /// Top-left pixel of the icon's cell, the icons filling rows of kColumns in file order.
  static glm::ivec2 CellCorner(std::size_t icon);

  std::vector<std::pair<std::string, std::vector<IconShape>>> icons_;
  std::map<std::string, glm::vec4, std::less<>> uv_;
  std::string atlasName_;
  std::uint64_t key_ = 0;
  mutable std::once_flag rasterised_;
  mutable std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
