/*
 * Turns simple solids into flat-shaded triangles appended to a mesh. A primitive validates its
 * arguments first, and on a bad one logs an error and returns with nothing appended. It then lays
 * out corners in local space and passes them to an Emitter, which picks the winding from an
 * outward direction, applies the transform and writes three fresh vertices per triangle. Cylinder,
 * Capsule and Lathe describe themselves as a radius and height profile that EmitLathe sweeps
 * around local Y, while Cone and Strut reduce to Cylinder. Triangle alone keeps the caller's
 * corner order.
 */
#include "engine/render/MeshBuilder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/Angles.hpp"
#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"

namespace engine {
namespace {

// Finite rules out infinity, which would pass the comparison on its own.
bool Positive(float v) { return Finite(v) && v > 0.0f; }

// Checks shared by every primitive; names the primitive so a bad model is easy to find.
bool CheckCommon(const char* what, const glm::mat4& transform, glm::vec4 color) {
  if (!Finite(transform)) {
    Debug::LogError("MeshBuilder::{}: transform has a non-finite entry; nothing appended", what);
    return false;
  }
  if (!Finite(color)) {
    Debug::LogError("MeshBuilder::{}: colour ({}, {}, {}, {}) is not finite; nothing appended", what,
                    color.r, color.g, color.b, color.a);
    return false;
  }
  return true;
}

// Both limits are inclusive. The callers test this after CheckCommon with a short-circuiting ||,
// so a call with several bad arguments logs one error rather than a list.
bool CheckSegments(const char* what, int segments, int lo, int hi) {
  if (segments < lo || segments > hi) {
    Debug::LogError("MeshBuilder::{}: segments must be {}..{}, got {}; nothing appended", what, lo,
                    hi, segments);
    return false;
  }
  return true;
}

// Writes triangles through a transform. Primitives describe each face in local space together with
// a direction that points out of the solid there; the emitter fixes the winding from that, so the
// primitives need not get every corner order right, and a mirroring transform still yields
// outward-facing triangles.
class Emitter {
public:
  // A negative determinant of the upper 3x3 means the transform mirrors space, which reverses the
  // apparent order of corners. It is worked out once here because the transform does not change
  // during a primitive.
  Emitter(MeshData& mesh, const glm::mat4& transform, glm::vec4 color)
      : mesh_(mesh), transform_(transform), color_(color),
        mirrored_(glm::determinant(glm::mat3(transform)) < 0.0f) {}

  // The sign of the dot product tells whether the corners already face outward, so the direction
  // needs neither unit length nor exactness, just the correct side. With a (0,0,0), b (1,0,0), c
  // (0,0,1) and outward (0,1,0) the cross product is (0,-1,0), facing is -1, and b and c are
  // swapped. The test runs in local space, before the transform.
  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    const float facing = glm::dot(glm::cross(b - a, c - a), outward);
    if (facing == 0.0f) return;  // a collapsed face: a cone's apex or an unbevelled box edge
    if (facing < 0.0f) std::swap(b, c);
    EmitWorld(Apply(a), Apply(b), Apply(c));
  }

  // Corners must run around the perimeter, since the quad is cut along a-c. Each half is tested
  // separately, so when two neighbouring corners coincide one half vanishes and the other is still
  // drawn.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    Tri(a, b, c, outward);
    Tri(a, c, d, outward);
  }

  // Corners already in front-facing order; returns false for a triangle with no area.
  bool TriAsGiven(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return EmitWorld(Apply(a), Apply(b), Apply(c));
  }

private:
  glm::vec3 Apply(glm::vec3 p) const { return glm::vec3(transform_ * glm::vec4(p, 1.0f)); }

  // Expects transformed corners whose local order faces outward. The normal is taken from the
  // transformed points, so non-uniform scale needs no separate normal matrix.
  bool EmitWorld(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Undoes the reversal a mirroring transform causes; this has to come before the cross product
    // or the normal would point inward.
    if (mirrored_) std::swap(b, c);
    glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // The cross product's length is twice the area. Written as a negated comparison so that a NaN
    // length is rejected too, and placed before the first push so a rejected triangle leaves the
    // mesh untouched.
    if (!(length > 1e-12f)) return false;
    n /= length;
    // Must be read before the vertices are pushed, because the three new indices count up from it.
    // Vertices are not shared between triangles, which is what keeps the facets flat.
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const glm::vec3& p : {a, b, c}) mesh_.vertices.push_back(Vertex{p, n, color_});
    for (std::uint32_t i = 0; i < 3; ++i) mesh_.indices.push_back(first + i);
    return true;
  }

  MeshData& mesh_;
  glm::mat4 transform_;
  glm::vec4 color_;
  bool mirrored_;
};

// Unit direction in the XZ plane: angle 0 is +X and a quarter turn is +Z.
glm::vec3 Radial(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

// Corner angles of a ring of `segments`, offset by half a step so four segments give a square
// whose sides face the axes.
float SegmentAngle(int i, int segments) {
  // With four segments the corners fall at 45, 135, 225 and 315 degrees. Passing i equal to
  // segments gives the first angle plus a full turn, which closes the ring without a modulo.
  return 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
}

// Sweeps a profile of (radius, height) points around Y. The profile must climb the outside of the
// solid, because its direction decides which side is out: a first step from the axis to the rim
// has dr > 0 and dy = 0, so outward is straight down, as a bottom cap needs. A profile given the
// other way round comes out facing inward.
void EmitLathe(Emitter& out, std::span<const glm::vec2> profile, int segments) {
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const glm::vec2 p0 = profile[k];
    const glm::vec2 p1 = profile[k + 1];
    const float dr = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    for (int i = 0; i < segments; ++i) {
      const float a0 = SegmentAngle(i, segments);
      const float a1 = SegmentAngle(i + 1, segments);
      // Walking up the outside of the profile, "out" is the tangent turned clockwise.
      const glm::vec3 outward = dy * Radial(0.5f * (a0 + a1)) + glm::vec3(0.0f, -dr, 0.0f);
      // Corners go along the lower ring and back along the upper one. Where a profile point has
      // radius 0 its two corners coincide, and Quad is left with a single triangle, so caps and
      // cone tips need no special case.
      out.Quad(p0.x * Radial(a0) + glm::vec3(0, p0.y, 0), p0.x * Radial(a1) + glm::vec3(0, p0.y, 0),
               p1.x * Radial(a1) + glm::vec3(0, p1.y, 0), p1.x * Radial(a0) + glm::vec3(0, p1.y, 0),
               outward);
    }
  }
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. It depends solely on
// unsigned arithmetic that wraps at 32 bits, so a given input yields the same value on every
// platform. Zero maps to zero.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Faces index into points and carry no dependable winding; Sphere relies on Emitter::Tri to settle
// it.
struct Icosphere {
  std::vector<glm::vec3> points;  // on the unit sphere
  std::vector<std::array<std::uint32_t, 3>> faces;
};

// The twelve corners are the cyclic arrangements of (0, ±1, ±phi), scaled onto the unit sphere.
Icosphere MakeIcosahedron() {
  const float phi = 0.5f * (1.0f + std::sqrt(5.0f));
  Icosphere ico;
  for (float a : {-1.0f, 1.0f}) {
    for (float b : {-phi, phi}) {
      ico.points.push_back(glm::normalize(glm::vec3(0.0f, a, b)));
      ico.points.push_back(glm::normalize(glm::vec3(a, b, 0.0f)));
      ico.points.push_back(glm::normalize(glm::vec3(b, 0.0f, a)));
    }
  }
  // The faces are exactly the triples of mutually nearest corners.
  const float edge = glm::distance(glm::normalize(glm::vec3(0, -1, -phi)),
                                   glm::normalize(glm::vec3(0, 1, -phi)));
  // On the unit sphere neighbouring corners are about 1.05 apart and the next nearest about 1.70,
  // so the small tolerance absorbs rounding without admitting a wrong pair.
  const auto adjacent = [&](std::uint32_t i, std::uint32_t j) {
    return std::abs(glm::distance(ico.points[i], ico.points[j]) - edge) < 1e-3f;
  };
  const auto n = static_cast<std::uint32_t>(ico.points.size());
  // Taking i < j < k visits each of the 220 triples once, and 20 of them pass as faces.
  for (std::uint32_t i = 0; i < n; ++i)
    for (std::uint32_t j = i + 1; j < n; ++j)
      for (std::uint32_t k = j + 1; k < n; ++k)
        if (adjacent(i, j) && adjacent(j, k) && adjacent(i, k)) ico.faces.push_back({i, j, k});
  return ico;
}

// Splits each triangle into four and pushes the new points out to the unit sphere. From 12 points
// and 20 faces, one pass gives 42 points and 80 faces.
void Subdivide(Icosphere& ico) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
  const auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
    // Ordering the pair makes the edge a-b the same key as b-a, so the two faces beside an edge
    // share one midpoint. std::minmax returns references here; they stay valid because a and b are
    // the lambda's own parameters.
    const auto key = std::minmax(a, b);
    const auto found = midpoints.find(key);
    if (found != midpoints.end()) return found->second;
    // Taken before the push, when the size is still the new point's index.
    const auto index = static_cast<std::uint32_t>(ico.points.size());
    ico.points.push_back(glm::normalize(ico.points[a] + ico.points[b]));
    midpoints.emplace(key, index);
    return index;
  };
  std::vector<std::array<std::uint32_t, 3>> faces;
  faces.reserve(ico.faces.size() * 4);
  for (const auto& [a, b, c] : ico.faces) {
    const std::uint32_t ab = midpoint(a, b);
    const std::uint32_t bc = midpoint(b, c);
    const std::uint32_t ca = midpoint(c, a);
    faces.push_back({a, ab, ca});
    faces.push_back({b, bc, ab});
    faces.push_back({c, ca, bc});
    // The three triangles above keep one old corner each; this one fills the middle.
    faces.push_back({ab, bc, ca});
  }
  // Replaced after the loop, which is still iterating over the old faces.
  ico.faces = std::move(faces);
}

// The four levels are built together on the first call and kept for the program's life, so the
// returned reference stays valid. The index is not checked here: the caller must pass 0..3, as
// Sphere does after its own test.
const Icosphere& UnitIcosphere(int subdivisions) {
  static const std::array<Icosphere, 4> levels = [] {
    std::array<Icosphere, 4> built;
    built[0] = MakeIcosahedron();
    for (std::size_t i = 1; i < built.size(); ++i) {
      built[i] = built[i - 1];
      Subdivide(built[i]);
    }
    return built;
  }();
  return levels[static_cast<std::size_t>(subdivisions)];
}

}  // namespace

MeshBuilder::MeshBuilder(MeshData& target) : target_(target) {}

// EmitWorld appends three indices per triangle, hence the division.
std::size_t MeshBuilder::TriangleCount() const { return target_.indices.size() / 3; }

// Builds six faces, twelve chamfer strips and eight corner triangles. With bevel 0 the strips and
// corners have no area and Emitter::Tri drops them, leaving 12 triangles instead of 44.
void MeshBuilder::Box(const glm::mat4& transform, glm::vec3 size, glm::vec4 color, float bevel) {
  if (!CheckCommon("Box", transform, color)) return;
  if (!Finite(size) || !(size.x > 0 && size.y > 0 && size.z > 0)) {
    Debug::LogError("MeshBuilder::Box: size must be positive and finite, got ({}, {}, {})", size.x,
                    size.y, size.z);
    return;
  }
  if (!Finite(bevel) || bevel < 0.0f) {
    Debug::LogError("MeshBuilder::Box: bevel must be finite and >= 0, got {}", bevel);
    return;
  }
  const glm::vec3 h = 0.5f * size;
  // The cap keeps the flat part of each face from shrinking to nothing. A 2x2x2 box with bevel 0.5
  // has half size 1, so b becomes 0.45 and e 0.55.
  const float b = std::min(bevel, 0.45f * std::min({h.x, h.y, h.z}));
  const glm::vec3 e = h - glm::vec3(b);
  Emitter out(target_, transform, color);

  for (int a = 0; a < 3; ++a) {
    // The face looks along axis a, and u and v are the remaining two axes, so the three
    // assignments below fill a whole corner. The signs run around the square, as Quad requires.
    const int u = (a + 1) % 3;
    const int v = (a + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      std::array<glm::vec3, 4> q;
      const std::array<glm::vec2, 4> signs{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
      for (std::size_t i = 0; i < 4; ++i) {
        q[i][a] = s * h[a];
        q[i][u] = signs[i].x * e[u];
        q[i][v] = signs[i].y * e[v];
      }
      glm::vec3 outward(0.0f);
      outward[a] = s;
      out.Quad(q[0], q[1], q[2], q[3], outward);
    }
  }
  // Chamfer strips along the twelve edges.
  for (int a = 0; a < 3; ++a) {
    // The edge runs along c, between the faces of axes a and o. Three axes times four sign pairs
    // give the twelve edges.
    const int c = (a + 2) % 3;
    const int o = (a + 1) % 3;
    for (float sa : {-1.0f, 1.0f}) {
      for (float so : {-1.0f, 1.0f}) {
        glm::vec3 p1, p2;
        p1[a] = sa * h[a];
        p1[o] = so * e[o];
        p2[a] = sa * e[a];
        p2[o] = so * h[o];
        // p1 and p4 lie on the a face, p2 and p3 on the o face. The copies share the a and o
        // coordinates and differ along c, so p1 to p4 goes around the strip.
        glm::vec3 p3 = p2, p4 = p1;
        p1[c] = p2[c] = e[c];
        p3[c] = p4[c] = -e[c];
        glm::vec3 outward(0.0f);
        outward[a] = sa;
        outward[o] = so;
        out.Quad(p1, p2, p3, p4, outward);
      }
    }
  }
  // Each corner triangle takes one point from each of the three faces meeting there; the signs
  // themselves serve as the outward diagonal.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        out.Tri({sx * h.x, sy * e.y, sz * e.z}, {sx * e.x, sy * h.y, sz * e.z},
                {sx * e.x, sy * e.y, sz * h.z}, {sx, sy, sz});
      }
    }
  }
}

// Centred on the origin with its axis along Y. One radius may be 0, which gives a cone; both at 0
// would leave no solid.
void MeshBuilder::Cylinder(const glm::mat4& transform, float radiusBottom, float radiusTop,
                           float height, int segments, glm::vec4 color) {
  if (!CheckCommon("Cylinder", transform, color) || !CheckSegments("Cylinder", segments, 3, 64))
    return;
  if (!Finite(radiusBottom) || !Finite(radiusTop) || radiusBottom < 0 || radiusTop < 0 ||
      radiusBottom + radiusTop <= 0 || !Positive(height)) {
    Debug::LogError(
        "MeshBuilder::Cylinder: needs radii >= 0 (not both 0) and height > 0, got radii {} and {}, "
        "height {}",
        radiusBottom, radiusTop, height);
    return;
  }
  const float y = 0.5f * height;
  // Starting and ending on the axis closes both ends. If radiusTop is 0 the last two points
  // coincide and that stretch emits nothing.
  const std::array<glm::vec2, 4> profile{{{0, -y}, {radiusBottom, -y}, {radiusTop, y}, {0, y}}};
  Emitter out(target_, transform, color);
  EmitLathe(out, profile, segments);
}

void MeshBuilder::Cone(const glm::mat4& transform, float radius, float height, int segments,
                       glm::vec4 color) {
  // Checked here so the message names Cone; the other arguments are left to Cylinder, whose errors
  // carry its own name. The tip is at +height/2.
  if (!Positive(radius)) {
    Debug::LogError("MeshBuilder::Cone: radius must be positive and finite, got {}", radius);
    return;
  }
  Cylinder(transform, radius, 0.0f, height, segments, color);
}

// Scales a unit icosphere and moves each point in or out by up to jitter times the radius. The
// same seed and subdivisions give the same lumps each time.
void MeshBuilder::Sphere(const glm::mat4& transform, float radius, int subdivisions,
                         glm::vec4 color, float jitter, std::uint32_t seed) {
  if (!CheckCommon("Sphere", transform, color)) return;
  if (!Positive(radius) || subdivisions < 0 || subdivisions > 3 || !Finite(jitter) ||
      jitter < 0.0f || jitter > 0.5f) {
    Debug::LogError(
        "MeshBuilder::Sphere: needs radius > 0, subdivisions 0..3 and jitter 0..0.5, got radius {}, "
        "subdivisions {}, jitter {}",
        radius, subdivisions, jitter);
    return;
  }
  const Icosphere& unit = UnitIcosphere(subdivisions);
  std::vector<glm::vec3> points(unit.points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Hashes the point's index rather than the face's, so triangles that share a point move it
    // together and no cracks open.
    const std::uint32_t h = Hash(seed * 0x9e3779b9U + static_cast<std::uint32_t>(i));
    // The low 16 bits, 0..65535, map to -1..1. With jitter 0.2 the radius factor lies between 0.8
    // and 1.2, and the limit of 0.5 keeps it from falling below 0.5.
    const float wobble = jitter * (static_cast<float>(h & 0xffffU) / 32767.5f - 1.0f);
    points[i] = unit.points[i] * radius * (1.0f + wobble);
  }
  Emitter out(target_, transform, color);
  for (const auto& [a, b, c] : unit.faces) {
    // The solid surrounds the origin, so a face's centroid doubles as its outward direction.
    const glm::vec3 centroid = (points[a] + points[b] + points[c]) / 3.0f;
    out.Tri(points[a], points[b], points[c], centroid);
  }
}

// The length includes both rounded ends, so it cannot be less than twice the radius; at exactly
// that value the shape is a sphere.
void MeshBuilder::Capsule(const glm::mat4& transform, float radius, float length, int segments,
                          glm::vec4 color) {
  if (!CheckCommon("Capsule", transform, color) || !CheckSegments("Capsule", segments, 4, 64))
    return;
  if (!Positive(radius) || !Finite(length) || length < 2.0f * radius) {
    Debug::LogError("MeshBuilder::Capsule: needs radius > 0 and length >= 2 * radius, got {} and {}",
                    radius, length);
    return;
  }
  // Rings per rounded end: 16 segments give 4, and the floor of 2 keeps a 4-segment capsule from
  // having plain cones for ends.
  const int rings = std::max(2, segments / 4);
  const float half = 0.5f * length;
  std::vector<glm::vec2> profile;
  // Climbs from the lower pole to the rim. With radius 1, length 4 and 2 rings the points are
  // (0,-2), (0.71,-1.71) and (1,-1).
  for (int j = 0; j <= rings; ++j) {
    const float phi = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(rings);
    profile.emplace_back(radius * std::sin(phi), -half + radius * (1.0f - std::cos(phi)));
  }
  // Counts down so the profile keeps climbing, from the upper rim to the pole. The two rim points,
  // one from each loop, form the straight side between them.
  for (int j = rings; j >= 0; --j) {
    const float phi = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(rings);
    profile.emplace_back(radius * std::sin(phi), half - radius * (1.0f - std::cos(phi)));
  }
  Emitter out(target_, transform, color);
  EmitLathe(out, profile, segments);
}

void MeshBuilder::Wedge(const glm::mat4& transform, glm::vec3 size, glm::vec4 color) {
  if (!CheckCommon("Wedge", transform, color)) return;
  if (!Finite(size) || !(size.x > 0 && size.y > 0 && size.z > 0)) {
    Debug::LogError("MeshBuilder::Wedge: size must be positive and finite, got ({}, {}, {})",
                    size.x, size.y, size.z);
    return;
  }
  const glm::vec3 h = 0.5f * size;
  // Centroid of the triangular cross-section. The origin would not do as a reference: it lies in
  // the middle of the slope, so that face's outward direction would be zero and Tri would discard
  // it.
  const glm::vec3 centre(0.0f, -h.y / 3.0f, -h.z / 3.0f);
  Emitter out(target_, transform, color);
  const auto corner = [&](float sx, float sy, float sz) { return glm::vec3(sx * h.x, sy * h.y, sz * h.z); };
  const glm::vec3 lbb = corner(-1, -1, -1), rbb = corner(1, -1, -1);  // bottom back
  const glm::vec3 ltb = corner(-1, 1, -1), rtb = corner(1, 1, -1);    // top back
  const glm::vec3 lbf = corner(-1, -1, 1), rbf = corner(1, -1, 1);    // bottom front
  const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    out.Quad(a, b, c, d, 0.25f * (a + b + c + d) - centre);
  };
  const auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    out.Tri(a, b, c, (a + b + c) / 3.0f - centre);
  };
  // Bottom, upright back and slope, followed by the ends at -X and +X.
  quad(lbb, rbb, rbf, lbf);
  quad(lbb, ltb, rtb, rbb);
  quad(ltb, lbf, rbf, rtb);
  tri(lbb, ltb, lbf);
  tri(rbb, rtb, rbf);
}

// A flat band with a hole, built as four quads per segment: top, bottom, outer wall and inner
// wall. With innerRadius 0 the inner wall collapses and is dropped, leaving a solid disc.
void MeshBuilder::Ring(const glm::mat4& transform, float innerRadius, float outerRadius,
                       float height, int segments, glm::vec4 color) {
  if (!CheckCommon("Ring", transform, color) || !CheckSegments("Ring", segments, 3, 128)) return;
  if (!Finite(innerRadius) || innerRadius < 0 || !Finite(outerRadius) ||
      outerRadius <= innerRadius || !Positive(height)) {
    Debug::LogError(
        "MeshBuilder::Ring: needs 0 <= inner < outer radius and height > 0, got {}, {}, {}",
        innerRadius, outerRadius, height);
    return;
  }
  const glm::vec3 up(0.0f, 0.5f * height, 0.0f);
  Emitter out(target_, transform, color);
  for (int i = 0; i < segments; ++i) {
    const glm::vec3 r0 = Radial(SegmentAngle(i, segments));
    const glm::vec3 r1 = Radial(SegmentAngle(i + 1, segments));
    // The sum of the two directions points at the middle of the segment. Its length does not
    // matter to Tri; the inner wall uses its negative because out of the solid there means towards
    // the axis.
    const glm::vec3 mid = r0 + r1;
    const glm::vec3 i0 = innerRadius * r0, i1 = innerRadius * r1;
    const glm::vec3 o0 = outerRadius * r0, o1 = outerRadius * r1;
    out.Quad(i0 + up, o0 + up, o1 + up, i1 + up, {0, 1, 0});
    out.Quad(i0 - up, o0 - up, o1 - up, i1 - up, {0, -1, 0});
    out.Quad(o0 - up, o1 - up, o1 + up, o0 + up, mid);
    out.Quad(i0 - up, i1 - up, i1 + up, i0 + up, -mid);
  }
}

// Extrudes a convex outline along Y, with outline x and y becoming local X and Z. The outline may
// run in either direction, since Tri settles the winding.
void MeshBuilder::Prism(const glm::mat4& transform, std::span<const glm::vec2> outline,
                        float height, glm::vec4 color) {
  if (!CheckCommon("Prism", transform, color)) return;
  if (outline.size() < 3 || outline.size() > 64 || !Positive(height)) {
    Debug::LogError("MeshBuilder::Prism: needs 3..64 outline points and height > 0, got {} and {}",
                    outline.size(), height);
    return;
  }
  glm::vec2 centroid(0.0f);
  for (glm::vec2 p : outline) {
    if (!Finite(p)) {
      Debug::LogError("MeshBuilder::Prism: outline point ({}, {}) is not finite", p.x, p.y);
      return;
    }
    centroid += p;
  }
  centroid /= static_cast<float>(outline.size());
  // Remembers the first non-zero turning direction; a later corner turning the other way means a
  // dent. Zero turns are skipped, so extra points along a straight edge are accepted.
  int turn = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i];
    const glm::vec2 b = outline[(i + 1) % outline.size()];
    const glm::vec2 c = outline[(i + 2) % outline.size()];
    // Cross product of two successive edges. For the square (0,0), (1,0), (1,1), (0,1) the first
    // corner gives 1 * 1 - 0 * 0 = 1, and the others have the same sign.
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    const int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (sign != 0 && turn != 0 && sign != turn) {
      Debug::LogError("MeshBuilder::Prism: outline is not convex at point {}", (i + 1) % outline.size());
      return;
    }
    if (sign != 0) turn = sign;
  }
  if (turn == 0) {
    Debug::LogError("MeshBuilder::Prism: outline points all lie on one line");
    return;
  }
  const float y = 0.5f * height;
  const auto at = [](glm::vec2 p, float h) { return glm::vec3(p.x, h, p.y); };
  Emitter out(target_, transform, color);
  // Fans both caps from the first point, which works because the outline is convex. Five points
  // give three triangles per cap.
  for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
    out.Tri(at(outline[0], y), at(outline[i], y), at(outline[i + 1], y), {0, 1, 0});
    out.Tri(at(outline[0], -y), at(outline[i], -y), at(outline[i + 1], -y), {0, -1, 0});
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i];
    const glm::vec2 b = outline[(i + 1) % outline.size()];
    // The average of the corners lies inside a convex outline, so the way from it to an edge's
    // middle points out of that wall.
    const glm::vec2 outward = 0.5f * (a + b) - centroid;
    out.Quad(at(a, -y), at(b, -y), at(b, y), at(a, y), {outward.x, 0.0f, outward.y});
  }
}

// Points are (radius, height) listed up the outside. Ends are not closed for the caller: a profile
// that starts or stops away from the axis leaves a hole there.
void MeshBuilder::Lathe(const glm::mat4& transform, std::span<const glm::vec2> profile,
                        int segments, glm::vec4 color) {
  if (!CheckCommon("Lathe", transform, color) || !CheckSegments("Lathe", segments, 3, 64)) return;
  if (profile.size() < 2 || profile.size() > 64) {
    Debug::LogError("MeshBuilder::Lathe: needs 2..64 profile points, got {}", profile.size());
    return;
  }
  for (glm::vec2 p : profile) {
    if (!Finite(p) || p.x < 0.0f) {
      Debug::LogError("MeshBuilder::Lathe: profile point ({}, {}) needs a finite radius >= 0", p.x,
                      p.y);
      return;
    }
  }
  Emitter out(target_, transform, color);
  EmitLathe(out, profile, segments);
}

// Lays a Cylinder between two points by building a frame whose Y axis runs from one to the other.
void MeshBuilder::Strut(const glm::mat4& transform, glm::vec3 from, glm::vec3 to,
                        float radiusFrom, float radiusTo, int segments, glm::vec4 color) {
  const glm::vec3 axis = to - from;
  const float length = glm::length(axis);
  if (!Finite(from) || !Finite(to) || !(length > 1e-6f)) {
    Debug::LogError("MeshBuilder::Strut: ends ({}, {}, {}) and ({}, {}, {}) must be finite and apart",
                    from.x, from.y, from.z, to.x, to.y, to.z);
    return;
  }
  const glm::vec3 y = axis / length;
  // The helper must not be nearly parallel to the axis, or the cross product below would shrink
  // towards zero. Within about 26 degrees of vertical X is used instead of Y.
  const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 x = glm::normalize(glm::cross(helper, y));
  // Already unit length, because x and y are perpendicular units. This order keeps the frame
  // right-handed, so it adds no mirroring.
  const glm::vec3 z = glm::cross(x, y);
  // The origin is the midpoint because Cylinder is centred. From (0,0,0) to (0,4,0) it is (0,2,0),
  // and the cylinder's bottom at y = -2 lands on from, matching radiusFrom.
  const glm::mat4 frame(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0),
                        glm::vec4(0.5f * (from + to), 1));
  Cylinder(transform * frame, radiusFrom, radiusTo, length, segments, color);
}

void MeshBuilder::Triangle(const glm::mat4& transform, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                           glm::vec4 color) {
  if (!CheckCommon("Triangle", transform, color)) return;
  Emitter out(target_, transform, color);
  // The finite checks come first because TriAsGiven appends as it tests. The area is measured
  // after the transform, so a transform that flattens the triangle is reported as well.
  if (!Finite(a) || !Finite(b) || !Finite(c) || !out.TriAsGiven(a, b, c)) {
    Debug::LogError("MeshBuilder::Triangle: corners must be finite and span an area; nothing appended");
  }
}

}  // namespace engine
