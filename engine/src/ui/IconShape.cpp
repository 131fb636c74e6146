/*
 * Parses icon shapes from JSON and paints them as antialiased RGBA pixels. ParseIconShape fills an
 * IconShape, reusing its a, b, radius and width fields for different meanings by kind.
 * RasteriseIcon then asks Distance how far each pixel centre lies from the shape's edge and turns
 * that into coverage. Negative means inside, and the unit is the icon's 100 by 100 box with y
 * down; the helpers for each kind have to keep both conventions.
 */
#include "ui/IconShape.hpp"

#include "engine/scene/FieldTraits.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

const std::string kPointsExpected =
    fmt::format("\"points\" as an array of 3 to {} [x, y] pairs of numbers", kMaxPolygonPoints);

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  // Position of the closest point along the line, held to 0..1 so the ends come out round. For a
  // line (0, 0) to (10, 0) and p (13, 4) it is 1, giving distance 5. The floor turns a zero-length
  // line into a dot.
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

float RoundedBox(glm::vec2 p, glm::vec2 topLeft, glm::vec2 size, float r) {
  const glm::vec2 half = size * 0.5f;
  // A radius above half the shorter side would turn the box inside out, so it is capped there.
  r = std::clamp(r, 0.0f, std::min(half.x, half.y));
  const glm::vec2 q = glm::abs(p - (topLeft + half)) - half + glm::vec2(r);
  // The first term measures outside the box, the second inside. A 20 by 20 box at the origin with
  // radius 5 and p (25, 10) has q (10, -5), so the distance is 10 + 0 - 5 = 5.
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Signed distance to a closed polygon, any winding, inside by the even-odd rule.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  // Needs at least one corner; the parser insists on three. Distances stay squared until the
  // return, which saves a root for each edge.
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  // j trails i by one and starts at the last corner, which closes the outline.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Counts edges crossed by a ray going right from p. The strict comparison on both ends counts
    // a shared corner once and skips level edges, whose height would be a zero divisor.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
  // Scaled-circle estimate, corrected by the gradient so edges stay about a pixel wide.
  const glm::vec2 r = glm::max(radii, glm::vec2(1e-3f));
  const glm::vec2 q = (p - centre) / r;
  const float k = glm::length(q);
  const float grad = glm::length(q / r);
  // Exact for a circle: radius 10 at distance 15 gives k 1.5 and grad 0.15, so 0.5 * 1.5 / 0.15 =
  // 5. At the centre the gradient vanishes, and the smaller radius stands in.
  return grad > 1e-6f ? (k - 1.0f) * k / grad : -std::min(r.x, r.y);
}

glm::vec2 OnCircle(glm::vec2 centre, float radius, float degreesFromTop) {
  const float t = degreesFromTop * std::numbers::pi_v<float> / 180.0f;
  // With y down, minus cosine points up: 0 degrees is the top and 90 the right.
  return centre + radius * glm::vec2(std::sin(t), -std::cos(t));
}

// Finite as the float it is kept in: 1e300 is refused, not drawn as infinity.
bool ReadFloat(const nlohmann::json& j, float& out) {
  const std::optional<float> value = detail::ReadNumber(j, FieldRange<float>{});
  if (value) out = *value;
  return value.has_value();
}

bool ReadPair(const nlohmann::json& v, glm::vec2& out) {
  // When the second number is bad, out.x has already been written, so callers must discard the
  // result on false.
  return v.is_array() && v.size() == 2 && ReadFloat(v[0], out.x) && ReadFloat(v[1], out.y);
}

bool ReadVec2(const nlohmann::json& j, const char* key, glm::vec2& out) {
  return j.contains(key) && ReadPair(j[key], out);
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out) {
  return j.contains(key) && ReadFloat(j[key], out);
}

bool ReadColor(const nlohmann::json& j, glm::vec4& out) {
  if (!j.contains("color") || !j["color"].is_string()) return false;
  const std::string s = j["color"].get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned value[4] = {0, 0, 0, 255};
  // Seven characters give three pairs and leave alpha at 255; nine give four. "#FF8000" becomes
  // about (1, 0.5, 0, 1).
  for (std::size_t c = 0; c * 2 + 1 < s.size(); ++c) {
    const std::string pair = s.substr(1 + c * 2, 2);
    // stoul alone would accept a sign or a space, stop early at a bad digit, or throw when it
    // finds none.
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
      return false;
    value[c] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
  }
  out = glm::vec4(value[0], value[1], value[2], value[3]) / 255.0f;
  return true;
}

}  // namespace

float IconShape::Distance(glm::vec2 p) const {
  switch (kind) {
    case Kind::Circle: return glm::distance(p, a) - radius;
    case Kind::Ellipse: return Ellipse(p, a, b);
    case Kind::Ring: return std::abs(glm::distance(p, a) - radius) - width * 0.5f;
    case Kind::Arc: {
      const glm::vec2 d = p - a;
      // Angle clockwise from the top, in 0..360, as the file gives it.
      float angle = std::atan2(d.x, -d.y) * 180.0f / std::numbers::pi_v<float>;
      if (angle < 0.0f) angle += 360.0f;
      // The span comes from the raw degrees, so an arc over the top may be given as 300 to 420 or
      // -60 to 60. Both have from 300 and span 120, and a point at 30 degrees has rel 90, which is
      // inside.
      float from = std::fmod(degrees.x, 360.0f), span = degrees.y - degrees.x;
      if (from < 0.0f) from += 360.0f;
      float rel = angle - from;
      if (rel < 0.0f) rel += 360.0f;
      if (rel <= span) return std::abs(glm::length(d) - radius) - width * 0.5f;
      // Beyond the sweep the nearer end point counts, which gives the arc round caps.
      const float ends = std::min(glm::distance(p, OnCircle(a, radius, degrees.x)),
                                  glm::distance(p, OnCircle(a, radius, degrees.y)));
      return ends - width * 0.5f;
    }
    case Kind::Rect: return RoundedBox(p, a, b, radius);
    case Kind::Line: return Segment(p, a, b) - width * 0.5f;
    case Kind::Polygon: return Polygon(p, points);
  }
  return 1e9f;
}

std::optional<IconShape> ParseIconShape(const nlohmann::json& j, std::string& error) {
  IconShape s;
  if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string()) {
    error = "an object with \"shape\" one of circle, ellipse, ring, arc, rect, line, polygon";
    return std::nullopt;
  }
  const std::string kind = j["shape"].get<std::string>();
  // Keeps only the first complaint, and returns ok so that chained reads stop at the first
  // failure.
  const auto need = [&](bool ok, const char* what) {
    if (!ok && error.empty()) error = what;
    return ok;
  };
  // An empty error means success at the end, so text left over from an earlier call must go first.
  error.clear();
  need(ReadColor(j, s.color), "\"color\" as \"#RRGGBB\" or \"#RRGGBBAA\"");
  if (kind == "circle") {
    s.kind = IconShape::Kind::Circle;
    need(ReadVec2(j, "at", s.a), "\"at\" as [x, y]") && need(ReadNumber(j, "radius", s.radius), "\"radius\" as a number");
  } else if (kind == "ellipse") {
    s.kind = IconShape::Kind::Ellipse;
    need(ReadVec2(j, "at", s.a), "\"at\" as [x, y]") && need(ReadVec2(j, "radii", s.b), "\"radii\" as [x, y]");
  } else if (kind == "ring" || kind == "arc") {
    s.kind = kind == "ring" ? IconShape::Kind::Ring : IconShape::Kind::Arc;
    need(ReadVec2(j, "at", s.a), "\"at\" as [x, y]") && need(ReadNumber(j, "radius", s.radius), "\"radius\" as a number") &&
        need(ReadNumber(j, "width", s.width), "\"width\" as a number");
    if (kind == "arc") need(ReadVec2(j, "degrees", s.degrees), "\"degrees\" as [from, to]");
  } else if (kind == "rect") {
    s.kind = IconShape::Kind::Rect;
    need(ReadVec2(j, "at", s.a), "\"at\" as [x, y]") && need(ReadVec2(j, "size", s.b), "\"size\" as [width, height]");
    // Optional, unlike the other keys: without it the radius stays 0 and the corners are square.
    if (j.contains("radius")) need(ReadNumber(j, "radius", s.radius), "\"radius\" as a number");
  } else if (kind == "line") {
    s.kind = IconShape::Kind::Line;
    need(ReadVec2(j, "from", s.a), "\"from\" as [x, y]") && need(ReadVec2(j, "to", s.b), "\"to\" as [x, y]") &&
        need(ReadNumber(j, "width", s.width), "\"width\" as a number");
  } else if (kind == "polygon") {
    s.kind = IconShape::Kind::Polygon;
    // A missing or non-array "points" counts as 0 and fails the range check, so the loop never
    // indexes it.
    const std::size_t count = j.contains("points") && j["points"].is_array() ? j["points"].size() : 0;
    bool ok = count >= 3 && count <= kMaxPolygonPoints;
    for (std::size_t i = 0; ok && i < count; ++i) {
      glm::vec2 point;
      ok = ReadPair(j["points"][i], point);
      if (ok) s.points.push_back(point);
    }
    need(ok, kPointsExpected.c_str());
  } else {
    // Replaces any complaint about the colour, since the kind has to be right first.
    error = "\"shape\" one of circle, ellipse, ring, arc, rect, line, polygon";
  }
  if (!error.empty()) return std::nullopt;
  return s;
}

// Writes into rgba without resizing it: the caller must supply four bytes for each pixel of an
// image that contains the whole cell.
void RasteriseIcon(const std::vector<IconShape>& shapes, int cell, int x0, int y0, int stride,
                   std::vector<std::uint8_t>& rgba) {
  const float unitsPerPixel = 100.0f / static_cast<float>(cell);
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      // Samples at pixel centres: in a 50 pixel cell a pixel is 2 units wide, so the first centre
      // is at 1.
      const glm::vec2 p = (glm::vec2(x, y) + 0.5f) * unitsPerPixel;
      glm::vec4 dst(0.0f);
      // Transparent texels take the nearest shape's colour so filtering never bleeds black in.
      glm::vec3 nearest(1.0f);
      float nearestDistance = 1e9f;
      for (const IconShape& s : shapes) {
        const float distance = s.Distance(p);
        if (distance < nearestDistance) {
          nearestDistance = distance;
          nearest = glm::vec3(s.color);
        }
        // An edge through the centre gives half coverage; half a pixel further in gives 1, half a
        // pixel out gives 0.
        const float coverage = std::clamp(0.5f - distance / unitsPerPixel, 0.0f, 1.0f);
        const float srcA = s.color.a * coverage;
        if (srcA <= 0.0f) continue;
        const float outA = srcA + dst.a * (1.0f - srcA);
        // Colours are stored without alpha multiplied in, hence the division. srcA is above zero
        // here, so outA is too.
        const glm::vec3 rgb = (glm::vec3(s.color) * srcA + glm::vec3(dst) * dst.a * (1.0f - srcA)) / outA;
        dst = glm::vec4(rgb, outA);
      }
      if (dst.a <= 0.0f) dst = glm::vec4(nearest, 0.0f);
      const std::size_t i = (static_cast<std::size_t>(y0 + y) * stride + (x0 + x)) * 4;
      for (int c = 0; c < 4; ++c)
        rgba[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(dst[c], 0.0f, 1.0f) * 255.0f));
    }
  }
}

}  // namespace engine
