/*
 * Drives a Renderer directly, with no scene or window, and checks the statistics it reports. A
 * test opens a frame with BeginFrame, submits meshes, lines or sprites, and gets the counts for
 * draws, instances and triangles from EndFrame. The fixture supplies an initialised headless
 * renderer, a fixed camera and two uploaded cubes. Other tests cover DashSpans, which cuts a line
 * into dashes, and the refusal of bad input, where an ErrorLog gathers the messages.
 */
#include "engine/core/Debug.hpp"
#include "engine/render/DashedLine.hpp"
#include "engine/render/Renderer.hpp"
#include "support/ErrorLog.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::ErrorLog;

// Builds a unit cube centred on the origin. Each face has four vertices of its own, so that its
// normal stays flat, which gives 24 vertices, 36 indices and 12 triangles; the expected counts
// below rest on these numbers.
MeshData Cube(glm::vec4 color = glm::vec4(1.0f)) {
  MeshData m;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : normals) {
    // Shifting the components of an axis normal gives a vector at right angles to it, and the
    // cross product gives the third direction. For n = (1, 0, 0), a is (0, 0, 1) and b is (0, -1,
    // 0).
    const glm::vec3 a = glm::vec3(n.y, n.z, n.x), b = glm::cross(n, a);
    // Read before this face's vertices are added, so that its indices start at its own first
    // corner.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // The corners go counter-clockwise as seen from outside, because a cross b equals n. Changing
    // their order would turn the faces inside out.
    for (const auto& c : {-a - b, a - b, a + b, -a + b}) m.vertices.push_back({(n + c) * 0.5f, n, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
  return m;
}

// Half a unit up, so the cube stands on the ground plane.
glm::mat4 At(float x, float z) { return glm::translate(glm::mat4(1.0f), {x, 0.5f, z}); }

// A headless renderer with a portrait camera looking down at the origin from the south.
class RendererTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.Init(true));
    params.cameraPosition = {0.0f, 12.0f, 14.0f};
    params.view = glm::lookAt(params.cameraPosition, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    params.projection = glm::perspective(glm::radians(50.0f), 540.0f / 1170.0f, 0.1f, 200.0f);
    params.viewportSize = {540, 1170};
    params.shadowExtent = 20.0f;
    cube = renderer.UploadMesh(Cube());
    // Differs from the cube only in colour, but as a separate upload it has its own handle and
    // therefore needs its own draw call.
    crate = renderer.UploadMesh(Cube({0.8f, 0.5f, 0.2f, 1.0f}));
    ASSERT_TRUE(cube.valid() && crate.valid());
  }

  Renderer renderer;
  FrameParams params;
  MeshHandle cube, crate;
};

// The number of calls depends on the number of different meshes, not on instances or submission
// order. Shadow casters add one more call per mesh for the shadow pass.
TEST_F(RendererTest, DrawsEachMeshWithOneCallPerPass) {
  struct Case {
    const char* name;
    int cubes, crates;
    bool castShadows;
    int shadowCalls, litCalls;
  };
  const Case cases[] = {
      {"many instances of one mesh", 500, 0, true, 1, 1},
      {"two meshes interleaved", 40, 40, true, 2, 2},
      {"no shadow casters", 30, 30, false, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.BeginFrame(params);
    for (int i = 0; i < std::max(c.cubes, c.crates); ++i) {
      // Spreads the objects over a grid with x from -2 to 2 and z from -3 to 3, repeating after
      // 35, so that all of them stay in view and none is dropped from the counts.
      const float x = static_cast<float>(i % 5) - 2.0f, z = static_cast<float>(i / 5 % 7) - 3.0f;
      if (i < c.cubes) renderer.DrawMesh(cube, At(x, z), glm::vec4(1.0f), c.castShadows);
      if (i < c.crates) renderer.DrawMesh(crate, At(x, z), glm::vec4(1.0f), c.castShadows);
    }
    const FrameStats stats = renderer.EndFrame();
    EXPECT_EQ(stats.litDrawCalls, c.litCalls);
    EXPECT_EQ(stats.shadowDrawCalls, c.shadowCalls);
    EXPECT_EQ(stats.drawCalls, c.litCalls + c.shadowCalls);
    EXPECT_EQ(stats.instances, c.cubes + c.crates);
    const long long drawn = c.cubes + c.crates;
    // Each cube has 12 triangles and is drawn a second time into the shadow map if it casts one.
    // 500 casting cubes give 12 * 500 * 2 = 12000, though they count as 500 instances.
    EXPECT_EQ(stats.triangles, 12 * drawn * (c.castShadows ? 2 : 1));
  }
}

TEST_F(RendererTest, DropsMeshesOutsideTheViewAndTheShadowArea) {
  params.shadowExtent = 12.0f;
  renderer.BeginFrame(params);
  renderer.DrawMesh(cube, At(0.0f, 0.0f));
  // Below the bottom of the view but inside the shadow square: casts a shadow only.
  renderer.DrawMesh(cube, At(0.0f, 10.0f));
  // Ahead in view, beyond the shadow square: lit only.
  renderer.DrawMesh(crate, At(0.0f, -18.0f));
  // Far to the side: neither.
  renderer.DrawMesh(crate, At(500.0f, 0.0f));
  const FrameStats stats = renderer.EndFrame();
  // Only objects in the lit pass count as instances: the cube at the origin and the crate at z =
  // -18.
  EXPECT_EQ(stats.instances, 2);
  EXPECT_EQ(stats.litDrawCalls, 2);
  // Both cubes are in the shadow area and share one call.
  EXPECT_EQ(stats.shadowDrawCalls, 1);
  // Four cube drawings in all: the origin cube lit and in shadow, the near cube in shadow only,
  // the far crate lit only.
  EXPECT_EQ(stats.triangles, 12 * 4);
}

TEST_F(RendererTest, BlendedMarkersAndLinesTakeOneCallPerMeshAndOneForAllLines) {
  renderer.BeginFrame(params);
  for (int i = 0; i < 5; ++i) renderer.DrawUnlit(cube, At(static_cast<float>(i), 0.0f), {1, 1, 0, 0.5f});
  renderer.DrawUnlit(crate, At(0.0f, 2.0f), {1, 1, 1, 0.5f});
  renderer.DrawLine({0, 0, 0}, {3, 0, 0}, 0.2f, glm::vec4(1.0f));
  renderer.DrawDashedLine({{0, 0, 0}, {0, 0, -10}, 0.2f, 1.0f, 1.0f, 0.0f, glm::vec4(1.0f)});
  const FrameStats stats = renderer.EndFrame();
  // One call for the five cubes, one for the crate, and one shared by the solid and the dashed
  // line.
  EXPECT_EQ(stats.unlitDrawCalls, 3);
  EXPECT_EQ(stats.shadowDrawCalls, 0);
  EXPECT_EQ(stats.instances, 6);
  // Six boxes of 12 triangles, then two per line piece. The solid line is one piece; the dashed
  // one is 10 long with a period of 2, which makes five dashes, so the total is 84.
  EXPECT_EQ(stats.triangles, 12 * 6 + 2 * (1 + 5));
}

// Spans are distances from the start of the line. Dashes begin at the offset and repeat every dash
// plus gap, in both directions, and are clipped to the line. With offset 1.5 and period 2, one
// dash covers -0.5 to 0.5 and is cut to 0 to 0.5.
TEST(DashSpans, FollowTheDashPattern) {
  struct Case {
    const char* name;
    float length, dash, gap, offset;
    std::vector<DashSpan> expected;
  };
  const Case cases[] = {
      {"whole dashes", 7.0f, 1.0f, 1.0f, 0.0f, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
      {"cut at the end", 6.5f, 1.0f, 1.0f, 0.0f, {{0, 1}, {2, 3}, {4, 5}, {6, 6.5f}}},
      {"offset moves dashes towards the end", 6.0f, 1.0f, 1.0f, 0.5f,
       {{0.5f, 1.5f}, {2.5f, 3.5f}, {4.5f, 5.5f}}},
      {"a dash enters at the start", 6.0f, 1.0f, 1.0f, 1.5f,
       {{0, 0.5f}, {1.5f, 2.5f}, {3.5f, 4.5f}, {5.5f, 6}}},
      {"an offset of one period changes nothing", 4.0f, 1.0f, 1.0f, 2.0f, {{0, 1}, {2, 3}}},
      {"negative offset moves them back", 4.0f, 1.0f, 1.0f, -0.5f, {{0, 0.5f}, {1.5f, 2.5f}, {3.5f, 4}}},
      {"no gap is one solid span", 3.0f, 1.0f, 0.0f, 0.7f, {{0, 3}}},
      {"zero length gives none", 0.0f, 1.0f, 1.0f, 0.0f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto spans = DashSpans(c.length, c.dash, c.gap, c.offset);
    // Stops the test on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(spans.size(), c.expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_NEAR(spans[i].begin, c.expected[i].begin, 1e-5f) << "dash " << i;
      EXPECT_NEAR(spans[i].end, c.expected[i].end, 1e-5f) << "dash " << i;
    }
  }
}

// A refused pattern returns no spans and also logs an error. The last case would need 1e6 / 0.002,
// or 500 million, dashes.
TEST(DashSpans, RefuseBadPatterns) {
  struct Case {
    const char* name;
    float length, dash, gap, offset;
  };
  const Case cases[] = {
      {"zero dash", 5.0f, 0.0f, 1.0f, 0.0f},
      {"negative gap", 5.0f, 1.0f, -1.0f, 0.0f},
      {"not a number", 5.0f, 1.0f, 1.0f, NAN},
      {"far too many dashes", 1e6f, 1e-3f, 1e-3f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log for each case, so that an error from an earlier one cannot satisfy the check.
    ErrorLog log;
    EXPECT_TRUE(DashSpans(c.length, c.dash, c.gap, c.offset).empty());
    EXPECT_TRUE(log.Mentions("DashedLine"));
  }
}

// Start and end coincide, so the line has no direction and no length to put dashes on.
TEST_F(RendererTest, ZeroLengthDashedLineDrawsNothing) {
  renderer.BeginFrame(params);
  renderer.DrawDashedLine({{1, 0, 1}, {1, 0, 1}, 0.2f, 1.0f, 1.0f, 0.3f, glm::vec4(1.0f)});
  const FrameStats stats = renderer.EndFrame();
  EXPECT_EQ(stats.drawCalls, 0);
  EXPECT_EQ(stats.triangles, 0);
}

// Sprites are drawn in the order they were submitted, so only neighbours with the same texture can
// share a batch. Sorting by texture would save calls but change which sprite covers which.
TEST_F(RendererTest, SpritesKeepSubmissionOrderAndBatchRunsOfOneTexture) {
  const std::uint8_t pixels[4 * 4 * 4] = {};
  const TextureHandle icons = renderer.UploadTexture(4, 4, 4, pixels, true);
  const TextureHandle glyphs = renderer.UploadTexture(4, 4, 1, pixels, true);
  ASSERT_TRUE(icons.valid() && glyphs.valid());
  // A default handle stands for no texture; such quads are drawn with the renderer's white one and
  // batch like any other.
  const TextureHandle white{};
  struct Case {
    const char* name;
    std::vector<TextureHandle> sprites;
    std::vector<SpriteBatch> batches;
  };
  // A batch reads as texture, index of its first sprite, number of sprites. In "runs" the glyphs
  // start at sprite 2 and cover three.
  const Case cases[] = {
      {"runs", {icons, icons, glyphs, glyphs, glyphs}, {{icons, 0, 2}, {glyphs, 2, 3}}},
      {"interleaved", {icons, glyphs, icons, glyphs}, {{icons, 0, 1}, {glyphs, 1, 1}, {icons, 2, 1}, {glyphs, 3, 1}}},
      {"plain quads share the white texture", {white, white, icons, white}, {{white, 0, 2}, {icons, 2, 1}, {white, 3, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.BeginFrame(params);
    for (const auto& t : c.sprites) {
      SpriteQuad q;
      q.size = {40, 40};
      q.texture = t;
      renderer.DrawSprite(q);
    }
    const FrameStats stats = renderer.EndFrame();
    const auto& batches = renderer.lastSpriteBatches();
    ASSERT_EQ(batches.size(), c.batches.size());
    EXPECT_EQ(stats.uiDrawCalls, static_cast<int>(c.batches.size()));
    EXPECT_EQ(stats.triangles, 2 * static_cast<long long>(c.sprites.size()));
    for (std::size_t i = 0; i < batches.size(); ++i) {
      EXPECT_EQ(batches[i].texture, c.batches[i].texture) << "batch " << i;
      EXPECT_EQ(batches[i].firstSprite, c.batches[i].firstSprite) << "batch " << i;
      EXPECT_EQ(batches[i].spriteCount, c.batches[i].spriteCount) << "batch " << i;
    }
  }
}

TEST_F(RendererTest, RefusesBadUploads) {
  MeshData outOfRange = Cube();
  // The cube has 24 vertices, so 23 is the highest valid index.
  outOfRange.indices.back() = 99;
  MeshData partTriangle = Cube();
  partTriangle.indices.pop_back();
  const std::uint8_t pixels[16] = {};
  struct Case {
    const char* name;
    bool valid;
  };
  ErrorLog log;
  // The uploads run while this array is being filled, which is why the log has to exist before it.
  const Case cases[] = {
      {"empty mesh", renderer.UploadMesh(MeshData{}).valid()},
      {"index past the vertices", renderer.UploadMesh(outOfRange).valid()},
      {"indices not whole triangles", renderer.UploadMesh(partTriangle).valid()},
      {"five channels", renderer.UploadTexture(2, 2, 5, pixels, false).valid()},
      {"zero width", renderer.UploadTexture(0, 2, 4, pixels, false).valid()},
      {"no pixels and no size", renderer.UploadTexture(0, 0, 1, nullptr, false).valid()},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.valid) << c.name;
  // Exactly one error for each refused upload.
  EXPECT_EQ(log.lines.size(), std::size(cases));
  // Headless, nothing reads texels: a size alone is an upload, so atlases need not be built.
  EXPECT_TRUE(renderer.UploadTexture(2, 2, 4, nullptr, false).valid());
  EXPECT_EQ(log.lines.size(), std::size(cases));
}

// Bad handles cost only their own draws: the valid cube in the same frame is still drawn. The
// errors give totals for meshes and sprites separately instead of one line per draw.
TEST_F(RendererTest, SkipsDrawsNamingUnknownMeshesOrTextures) {
  ErrorLog log;
  renderer.BeginFrame(params);
  renderer.DrawMesh(MeshHandle{77}, At(0, 0));
  renderer.DrawMesh(MeshHandle{}, At(0, 0));
  SpriteQuad q;
  q.size = {10, 10};
  q.texture = TextureHandle{9};
  renderer.DrawSprite(q);
  renderer.DrawMesh(cube, At(0, 0));
  const FrameStats stats = renderer.EndFrame();
  EXPECT_EQ(stats.instances, 1);
  EXPECT_EQ(stats.uiDrawCalls, 0);
  EXPECT_TRUE(log.Mentions("2 draws named a mesh"));
  EXPECT_TRUE(log.Mentions("1 sprites named a texture"));
}

// Two stray draws share one error, and nothing of them carries over into the next frame, which
// ends empty.
TEST_F(RendererTest, RefusesDrawsOutsideAFrameWithOneError) {
  ErrorLog log;
  renderer.DrawMesh(cube, At(0, 0));
  renderer.DrawSprite(SpriteQuad{});
  EXPECT_EQ(log.lines.size(), 1u);
  renderer.BeginFrame(params);
  const FrameStats stats = renderer.EndFrame();
  EXPECT_EQ(stats.drawCalls, 0);
  // This EndFrame has no BeginFrame before it; it returns zero counts and logs the second error.
  EXPECT_EQ(renderer.EndFrame().drawCalls, 0);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(RendererTest, HeadlessRendersFramesButHasNoScreenshot) {
  renderer.BeginFrame(params);
  renderer.DrawMesh(cube, At(0, 0));
  renderer.EndFrame();
  ErrorLog log;
  EXPECT_FALSE(renderer.Screenshot(::testing::TempDir() + "/frame.png"));
  EXPECT_TRUE(log.Mentions("headless"));
  // The renderer keeps the mesh data on the CPU side, where it can be looked up by handle; 36
  // indices are six faces of two triangles.
  EXPECT_NE(renderer.FindMesh(cube), nullptr);
  EXPECT_EQ(renderer.FindMesh(cube)->indices.size(), 36u);
}

// A windowed renderer needs a current OpenGL context, and there is none here. Init has to report
// that through its result and the log, and later uploads must return an invalid handle instead of
// reaching OpenGL.
TEST(RendererWithoutContext, WindowedInitFailsCleanly) {
  ErrorLog log;
  Renderer renderer;
  EXPECT_FALSE(renderer.Init(false));
  EXPECT_FALSE(renderer.initialized());
  EXPECT_TRUE(log.Mentions("no OpenGL context"));
  EXPECT_FALSE(renderer.UploadMesh(Cube()).valid());
}

}  // namespace
}  // namespace engine
