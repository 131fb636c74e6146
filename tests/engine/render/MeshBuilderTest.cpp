/*
 * Checks the shapes a MeshBuilder writes into a MeshData. A table of solids is built under several
 * transforms and handed to Measure, which reports whether the surface closes and what signed
 * volume it encloses; the right sign and size stand for correct winding and dimensions. A second
 * test checks that a later shape indexes its own vertices and not those of an earlier one. The
 * last passes bad arguments and reads ErrorLog to see one complaint and an empty mesh.
 */
#include "engine/render/MeshBuilder.hpp"
#include "support/ErrorLog.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
namespace {

using testing_support::ErrorLog;

// Closed, outward-wound solids: every edge is met once in each direction and the enclosed volume
// (by the divergence theorem) is positive.
struct Solidity {
  // Starts true and is cleared by the first bad edge, so an empty mesh counts as closed with
  // volume 0; the caller has to check for triangles first.
  bool closed = true;
  float volume = 0.0f;
};

// Sums one signed tetrahedron per triangle, from the origin to its three corners. A face seen from
// its back side counts negative, so a solid wound inwards gives minus its volume. The sum does not
// depend on where the solid stands, but that holds only when the surface is closed.
Solidity Measure(const MeshData& mesh) {
  Solidity s;
  // Edges are matched by position and not by index, so two faces that keep separate copies of a
  // corner still join. Rounding to 1/10,000 of a unit absorbs small float differences between
  // those copies.
  const auto key = [](glm::vec3 p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  std::map<std::pair<decltype(key(glm::vec3())), decltype(key(glm::vec3()))>, int> edges;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 p[3] = {mesh.vertices[mesh.indices[i]].position, mesh.vertices[mesh.indices[i + 1]].position,
                            mesh.vertices[mesh.indices[i + 2]].position};
    s.volume += glm::dot(p[0], glm::cross(p[1], p[2])) / 6.0f;
    for (int e = 0; e < 3; ++e) ++edges[{key(p[e]), key(p[(e + 1) % 3])}];
  }
  // A directed edge seen twice means overlapping or inconsistently wound triangles; one without
  // its reverse means a hole.
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) s.closed = false;
  }
  return s;
}

struct SolidCase {
  const char* name;
  std::function<void(MeshBuilder&, const glm::mat4&)> build;
  float volume;  // expected, within 15%
};

TEST(MeshBuilder, PrimitivesAreClosedAndWoundOutwardEvenWhenMirrored) {
  const float pi = 3.14159265f;
  // Area: a middle width of 2 and end widths of 1 give 2 * 1.5 * 0.87 = 2.61, hence the 2 * 2.6
  // expected of the prism of height 2.
  const glm::vec2 hexagon[] = {{1, 0}, {0.5f, 0.87f}, {-0.5f, 0.87f}, {-1, 0}, {-0.5f, -0.87f}, {0.5f, -0.87f}};
  // Points are radius and height. The profile starts and ends at radius 0, which closes the bottom
  // and the top. Two cone frustums of about 0.257 each make the expected 0.52 or so.
  const glm::vec2 vase[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.3f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}};
  // The volumes fix what the arguments mean. The capsule's 3 is its full height: the caps of
  // radius 0.5 leave a straight part of 2. The strut from the origin to (1, 2, 2) is 3 long, and
  // the wedge is half of the 1 x 2 x 3 box. The prism and vase lambdas hold references to the
  // arrays above, so the table must not outlive them.
  const std::vector<SolidCase> cases = {
      {"plain box", [](MeshBuilder& b, const glm::mat4& m) { b.Box(m, {1, 2, 3}, glm::vec4(1), 0.0f); }, 6.0f},
      {"bevelled box", [](MeshBuilder& b, const glm::mat4& m) { b.Box(m, {1, 2, 3}, glm::vec4(1), 0.1f); }, 5.75f},
      {"cylinder", [](MeshBuilder& b, const glm::mat4& m) { b.Cylinder(m, 1, 1, 2, 32, glm::vec4(1)); }, 2 * pi},
      {"cone", [](MeshBuilder& b, const glm::mat4& m) { b.Cone(m, 1, 3, 32, glm::vec4(1)); }, pi},
      {"sphere", [](MeshBuilder& b, const glm::mat4& m) { b.Sphere(m, 1, 3, glm::vec4(1)); }, 4.0f / 3.0f * pi},
      {"rock", [](MeshBuilder& b, const glm::mat4& m) { b.Sphere(m, 1, 1, glm::vec4(1), 0.3f, 7); }, 4.0f / 3.0f * pi},
      {"capsule", [](MeshBuilder& b, const glm::mat4& m) { b.Capsule(m, 0.5f, 3, 32, glm::vec4(1)); },
       pi * 0.25f * 2 + 4.0f / 3.0f * pi * 0.125f},
      {"wedge", [](MeshBuilder& b, const glm::mat4& m) { b.Wedge(m, {1, 2, 3}, glm::vec4(1)); }, 3.0f},
      {"ring", [](MeshBuilder& b, const glm::mat4& m) { b.Ring(m, 1, 2, 0.5f, 64, glm::vec4(1)); }, pi * 3 * 0.5f},
      {"prism", [&](MeshBuilder& b, const glm::mat4& m) { b.Prism(m, hexagon, 2, glm::vec4(1)); }, 2 * 2.6f},
      {"vase", [&](MeshBuilder& b, const glm::mat4& m) { b.Lathe(m, vase, 32, glm::vec4(1)); }, 0.52f},
      {"strut", [](MeshBuilder& b, const glm::mat4& m) { b.Strut(m, {0, 0, 0}, {1, 2, 2}, 0.5f, 0.5f, 32, glm::vec4(1)); },
       pi * 0.25f * 3}};
  // The stretch by 2, 0.5 and 1 keeps the volume while changing every shape's proportions. The
  // mirror has determinant -1 and would turn the winding inside out unless the builder reverses
  // it.
  const std::vector<std::pair<const char*, glm::mat4>> transforms = {
      {"identity", glm::mat4(1.0f)},
      {"turned and stretched", glm::translate(glm::mat4(1.0f), {3, 1, -2}) *
                                   glm::rotate(glm::mat4(1.0f), 0.7f, glm::normalize(glm::vec3(1, 2, 3))) *
                                   glm::scale(glm::mat4(1.0f), {2, 0.5f, 1})},
      {"mirrored", glm::scale(glm::mat4(1.0f), {-1, 1, 1})}};
  for (const SolidCase& c : cases) {
    for (const auto& [how, transform] : transforms) {
      SCOPED_TRACE(std::string(c.name) + ", " + how);
      MeshData mesh;
      MeshBuilder builder(mesh);
      c.build(builder, transform);
      ASSERT_GT(builder.TriangleCount(), 0u);
      const Solidity s = Measure(mesh);
      EXPECT_TRUE(s.closed);
      // The 3x3 part leaves out the translation, which cannot change a volume. The absolute value
      // keeps the expectation positive under the mirror, so a solid left inside out misses it by
      // twice its volume.
      const float expected = c.volume * std::abs(glm::determinant(glm::mat3(transform)));
      // The margin is relative because flat facets cut corners: a regular 32-gon inside a circle
      // covers about 99.4% of it.
      EXPECT_NEAR(s.volume, expected, 0.15f * expected);
    }
  }
}

TEST(MeshBuilder, AppendsAfterExistingGeometry) {
  MeshData mesh;
  MeshBuilder builder(mesh);
  builder.Box(glm::mat4(1.0f), {1, 1, 1}, glm::vec4(1), 0.0f);
  const std::size_t first = mesh.vertices.size();
  builder.Box(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {1, 1, 1}, {1, 0, 0, 1}, 0.0f);
  EXPECT_EQ(builder.TriangleCount(), 24u);
  // An unbevelled box is 12 triangles, so the first one owns indices 0 to 35 and the second starts
  // at 36.
  for (std::size_t i = 36; i < mesh.indices.size(); ++i) EXPECT_GE(mesh.indices[i], first);
  EXPECT_EQ(mesh.vertices.back().color, glm::vec4(1, 0, 0, 1));
  // The first box is one unit wide at the origin and cannot reach x = 4, so this vertex must have
  // gone through the second transform.
  EXPECT_GT(mesh.vertices.back().position.x, 4.0f);
}

TEST(MeshBuilder, RefusesBadArgumentsWithAnErrorAndAppendsNothing) {
  const float nan = std::nanf("");
  // Three points on one line enclose no area. The one-point lathe borrows the first of them.
  const glm::vec2 line[] = {{0, 0}, {1, 0}, {2, 0}};
  // The corner at (0, 0.5) points inwards, so the outline is not convex.
  const glm::vec2 dart[] = {{0, 0}, {2, 1}, {0, 0.5f}, {-2, 1}};
  glm::mat4 broken(1.0f);
  // GLM matrices are indexed by column first; column 3 is the translation, and this is its y.
  broken[3][1] = nan;
  // Several cases sit just past a value the solids above use: sphere detail 4 against 3, roughness
  // 0.9 against 0.3. The short capsule has radius 1 and height 1, too little for two caps that
  // need 2.
  const std::vector<std::pair<const char*, std::function<void(MeshBuilder&)>>> cases = {
      {"negative box", [](MeshBuilder& b) { b.Box(glm::mat4(1), {1, -1, 1}, glm::vec4(1)); }},
      {"negative bevel", [](MeshBuilder& b) { b.Box(glm::mat4(1), {1, 1, 1}, glm::vec4(1), -0.1f); }},
      {"non-finite transform", [&](MeshBuilder& b) { b.Box(broken, {1, 1, 1}, glm::vec4(1)); }},
      {"non-finite colour", [&](MeshBuilder& b) { b.Sphere(glm::mat4(1), 1, 1, {nan, 0, 0, 1}); }},
      {"two-sided cylinder", [](MeshBuilder& b) { b.Cylinder(glm::mat4(1), 1, 1, 1, 2, glm::vec4(1)); }},
      {"pointless cylinder", [](MeshBuilder& b) { b.Cylinder(glm::mat4(1), 0, 0, 1, 8, glm::vec4(1)); }},
      {"flat cone", [](MeshBuilder& b) { b.Cone(glm::mat4(1), 1, 0, 8, glm::vec4(1)); }},
      {"deep sphere", [](MeshBuilder& b) { b.Sphere(glm::mat4(1), 1, 4, glm::vec4(1)); }},
      {"shattered sphere", [](MeshBuilder& b) { b.Sphere(glm::mat4(1), 1, 1, glm::vec4(1), 0.9f); }},
      {"short capsule", [](MeshBuilder& b) { b.Capsule(glm::mat4(1), 1, 1, 8, glm::vec4(1)); }},
      {"inside-out ring", [](MeshBuilder& b) { b.Ring(glm::mat4(1), 2, 1, 0.1f, 16, glm::vec4(1)); }},
      {"straight prism", [&](MeshBuilder& b) { b.Prism(glm::mat4(1), line, 1, glm::vec4(1)); }},
      {"dented prism", [&](MeshBuilder& b) { b.Prism(glm::mat4(1), dart, 1, glm::vec4(1)); }},
      {"one-point lathe", [&](MeshBuilder& b) { b.Lathe(glm::mat4(1), std::span(line, 1), 8, glm::vec4(1)); }},
      {"zero-length strut", [](MeshBuilder& b) { b.Strut(glm::mat4(1), {1, 1, 1}, {1, 1, 1}, 1, 1, 8, glm::vec4(1)); }},
      {"flat triangle", [](MeshBuilder& b) { b.Triangle(glm::mat4(1), {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, glm::vec4(1)); }}};
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    ErrorLog log;
    MeshData mesh;
    MeshBuilder builder(mesh);
    call(builder);
    EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());
    // One refusal is one line, even for a shape that might be built from another. Stopping here on
    // a mismatch also keeps lines[0] below within bounds.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("MeshBuilder::"), std::string::npos) << log.lines[0];
  }
}

}  // namespace
}  // namespace engine
