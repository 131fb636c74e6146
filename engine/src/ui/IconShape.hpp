#pragma once
#include <glm/glm.hpp>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Most corners of one polygon shape: the rasteriser visits every edge for every pixel.
inline constexpr std::size_t kMaxPolygonPoints = 64;

/// One flat-coloured shape of a procedural icon, in icon units (a 100 x 100 box, y down).
struct IconShape {
  enum class Kind { Circle, Ellipse, Ring, Arc, Rect, Line, Polygon };
  Kind kind = Kind::Circle;
  glm::vec2 a{0.0f};     // centre, top-left corner or line start
  glm::vec2 b{0.0f};     // radii, size or line end
  float radius = 0.0f;   // circle/ring/arc radius, rect corner radius
  float width = 0.0f;    // ring, arc and line thickness
  glm::vec2 degrees{0.0f};
  std::vector<glm::vec2> points;
  glm::vec4 color{1.0f};

  /// Signed distance from `p` to the shape's edge in icon units (negative inside).
  float Distance(glm::vec2 p) const;
};

/// Reads one shape; on failure returns nothing and sets `error` to what was expected, naming the
/// offending key.
std::optional<IconShape> ParseIconShape(const nlohmann::json& j, std::string& error);

/// Draws `shapes` in order over a transparent `cell` x `cell` RGBA block at (x0, y0) of an
/// image `stride` pixels wide; edges are antialiased over one pixel.
void RasteriseIcon(const std::vector<IconShape>& shapes, int cell, int x0, int y0, int stride,
                   std::vector<std::uint8_t>& rgba);

}  // namespace engine
