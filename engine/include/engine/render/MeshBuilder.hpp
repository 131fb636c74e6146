#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/MeshData.hpp"

namespace engine {

/// Appends flat-shaded, vertex-coloured primitives to a MeshData. Every triangle gets its own three
/// vertices so each face keeps its own normal: that is what gives models their faceted low-poly
/// look. Each primitive is built around its local origin with +Y up, then moved by `transform`;
/// normals are taken after the transform, so non-uniform scales and mirrors shade correctly.
/// Triangles wind counter-clockwise seen from outside. Sizes are metres, colours linear RGBA.
///
/// The builder holds a reference to `target`, which must outlive it. A call with bad arguments
/// (non-positive or non-finite sizes, segment counts out of range, a non-finite transform) logs an
/// error naming the primitive and the value and appends nothing.
class MeshBuilder {
public:
  /// The default edge chamfer of boxes: enough for edges to catch the light.
  static constexpr float kDefaultBevel = 0.015f;

  explicit MeshBuilder(MeshData& target);

  /// Box centred on the origin with full extents `size`. Every edge and corner is cut by `bevel`
  /// metres (clamped to 45% of the smallest half extent); 0 gives a plain box.
  void Box(const glm::mat4& transform, glm::vec3 size, glm::vec4 color,
           float bevel = kDefaultBevel);

  /// Closed frustum along Y from y = -height/2 (radiusBottom) to y = +height/2 (radiusTop).
  /// Either radius may be 0 for a cone. `segments` is 3..64; 4 gives a square section whose faces
  /// face the X and Z axes.
  void Cylinder(const glm::mat4& transform, float radiusBottom, float radiusTop, float height,
                int segments, glm::vec4 color);

  /// Cone from a base at y = -height/2 to its apex at y = +height/2.
  void Cone(const glm::mat4& transform, float radius, float height, int segments, glm::vec4 color);

  /// Icosphere centred on the origin; `subdivisions` 0..3 give 20, 80, 320 and 1280 faces.
  /// `jitter` (0..0.5) moves each corner in or out by up to that fraction of the radius, the same
  /// way for the same `seed`: rocks and foliage use it to look hand-made.
  void Sphere(const glm::mat4& transform, float radius, int subdivisions, glm::vec4 color,
              float jitter = 0.0f, std::uint32_t seed = 0);

  /// Capsule along Y centred on the origin; `length` is the full length including both rounded
  /// ends and must be at least 2 * radius. `segments` (4..64) is the count around the axis.
  void Capsule(const glm::mat4& transform, float radius, float length, int segments,
               glm::vec4 color);

  /// Triangular prism filling the lower-back half of a box of extents `size`: the bottom and the
  /// back (-Z) faces are full, the slope runs from the top back edge down to the bottom front edge.
  void Wedge(const glm::mat4& transform, glm::vec3 size, glm::vec4 color);

  /// Flat annulus in the XZ plane centred on the origin, `height` thick about y = 0.
  /// Needs 0 <= innerRadius < outerRadius; `segments` is 3..128.
  void Ring(const glm::mat4& transform, float innerRadius, float outerRadius, float height,
            int segments, glm::vec4 color);

  /// Convex outline given in the XZ plane (x, z), in either turning order, extruded `height` along
  /// Y about y = 0. Needs 3..64 points; a non-convex outline is refused.
  void Prism(const glm::mat4& transform, std::span<const glm::vec2> outline, float height,
             glm::vec4 color);

  /// Surface of revolution about Y. `profile` holds (radius, y) points running from the bottom
  /// of the shape up its outside to the top; radii are >= 0, and a radius of 0 at either end
  /// closes that end. Needs 2..64 points; `segments` is 3..64.
  void Lathe(const glm::mat4& transform, std::span<const glm::vec2> profile, int segments,
             glm::vec4 color);

  /// Closed frustum between two points given after `transform`, radius `radiusFrom` at `from`
  /// and `radiusTo` at `to`: limbs, necks, antlers and posts are built from these.
  void Strut(const glm::mat4& transform, glm::vec3 from, glm::vec3 to, float radiusFrom,
             float radiusTo, int segments, glm::vec4 color);

  /// One triangle with corners in the winding given (counter-clockwise seen from the front).
  void Triangle(const glm::mat4& transform, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                glm::vec4 color);

  /// Triangles appended to the target so far, counting what was there before.
  std::size_t TriangleCount() const;

private:
  MeshData& target_;
};

}  // namespace engine
