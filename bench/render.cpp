/*
 * Measures the CPU side of submitting one crowded frame: 2,300 models of 8 parts each, 18,400 mesh
 * draws, plus 120 sprites. Meshes, textures, model placement and camera are prepared once, outside
 * the timing. Each iteration then moves time on, rebuilds a small table of animated part matrices,
 * and sends everything to the renderer between BeginFrame and EndFrame. The statistics EndFrame
 * returns for the last frame become the benchmark's counters.
 */
#include "engine/render/Renderer.hpp"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kMeshKinds = 19;
constexpr int kAnimals = 2000;
constexpr int kVisitors = 300;
constexpr int kPartsPerModel = 8;
constexpr int kPoses = 16;

// A box of `segments` x `segments` quads per face: enough triangles to look like a model part.
engine::MeshData Part(int kind) {
  engine::MeshData m;
  // 2, 3 or 4 segments, so kinds differ in size: 48, 108 or 192 triangles.
  const int segments = 2 + kind % 3;
  const glm::vec4 color(0.3f + 0.03f * static_cast<float>(kind), 0.6f, 0.4f, 1.0f);
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : normals) {
    // Shifting the components of an axis-aligned normal gives a perpendicular axis, and the cross
    // product gives the third. Since a x b equals n, the triangles below wind counter-clockwise
    // seen from outside.
    const glm::vec3 a(n.y, n.z, n.x), b = glm::cross(n, a);
    // Each face gets its own vertices, because corners shared between faces would need several
    // normals.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j)
      for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / segments * 2.0f - 1.0f;
        const float v = static_cast<float>(j) / segments * 2.0f - 1.0f;
        m.vertices.push_back({(n + a * u + b * v) * 0.25f, n, color});
      }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
      for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        const std::uint32_t q = base + j * row + i;
        // Two triangles per quad. With 2 segments a row holds 3 vertices, so the quad at i = 1, j
        // = 1 starts at base + 4 and uses 4, 5, 8 and 4, 8, 7.
        for (std::uint32_t k : {q, q + 1, q + row + 1, q, q + row + 1, q + row}) m.indices.push_back(k);
      }
  }
  return m;
}

struct Model {
  glm::vec3 position;
  glm::mat4 heading;
  int firstKind;
};

// Lays models out on a square grid around the origin: 2,000 need a side of 45, so at spacing 3 x
// runs from -67.5 to 64.5. Headings and kinds come from the index, so every run draws the same
// crowd: with seed 1, model 10 faces 11 degrees and starts at kind 14.
std::vector<Model> Crowd(int count, float spacing, int seed) {
  std::vector<Model> models;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i % side) - side * 0.5f) * spacing;
    const float z = (static_cast<float>(i / side) - side * 0.5f) * spacing;
    const float angle = static_cast<float>((i * 37 + seed) % 360);
    models.push_back({{x, 0.0f, z}, glm::rotate(glm::mat4(1.0f), glm::radians(angle), {0, 1, 0}),
                      (i * 7 + seed) % kMeshKinds});
  }
  return models;
}

// The park seen from high up so every model is in view: the most a frame ever submits.
engine::FrameParams OverviewCamera() {
  engine::FrameParams p;
  p.cameraPosition = {0.0f, 230.0f, 150.0f};
  p.view = glm::lookAt(p.cameraPosition, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  // The aspect ratio has to follow viewportSize below.
  p.projection = glm::perspective(glm::radians(60.0f), 540.0f / 1170.0f, 0.5f, 600.0f);
  p.viewportSize = {540, 1170};
  p.shadowExtent = 40.0f;
  return p;
}

void BM_SubmitFrame(benchmark::State& state) {
  engine::Renderer renderer;
  renderer.Init(true);
  std::vector<engine::MeshHandle> meshes;
  for (int k = 0; k < kMeshKinds; ++k) meshes.push_back(renderer.UploadMesh(Part(k)));
  std::array<glm::mat4, kPartsPerModel> bind;
  for (int p = 0; p < kPartsPerModel; ++p)
    bind[p] = glm::translate(glm::mat4(1.0f), {0.2f * static_cast<float>(p % 3), 0.3f + 0.1f * p, 0.1f});
  const auto animals = Crowd(kAnimals, 3.0f, 1);
  const auto visitors = Crowd(kVisitors, 5.0f, 5);
  const engine::FrameParams camera = OverviewCamera();
  // 16 bytes fill either texture exactly: 2 x 2 with 4 channels, or 4 x 4 with 1.
  const std::uint8_t pixels[16] = {};
  const engine::TextureHandle icons = renderer.UploadTexture(2, 2, 4, pixels, true);
  const engine::TextureHandle glyphs = renderer.UploadTexture(4, 4, 1, pixels, true);

  // Animated local matrices of every part in every pose; each part's world matrix is then one
  // parent-times-local multiply, as a transform hierarchy computes it.
  std::array<std::array<glm::mat4, kPoses>, kPartsPerModel> locals;
  float t = 0.0f;
  engine::FrameStats stats;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (int i = 0; i < kPoses; ++i) {
      // Poses share one swing of up to 0.4 radians, each a radian of phase apart. Only 16 sines
      // are needed per frame, however many models there are.
      const glm::mat4 swing =
          glm::rotate(glm::mat4(1.0f), 0.4f * std::sin(t * 6.0f + static_cast<float>(i)), {1, 0, 0});
      for (int p = 0; p < kPartsPerModel; ++p) locals[p][i] = bind[p] * swing;
    }
    renderer.BeginFrame(camera);
    for (const auto* crowd : {&animals, &visitors}) {
      for (std::size_t m = 0; m < crowd->size(); ++m) {
        const Model& model = (*crowd)[m];
        glm::mat4 root = model.heading;
        // glm stores columns, so column 3 is the translation; heading is a pure rotation and loses
        // nothing here.
        root[3] = glm::vec4(model.position, 1.0f);
        for (int p = 0; p < kPartsPerModel; ++p) {
          // Offsetting the pose by model and part keeps neighbours out of step.
          const glm::mat4 world = root * locals[p][(m + p) % kPoses];
          // Parts take consecutive kinds and wrap at 19: a first kind of 15 gives 15 to 18, then 0
          // to 3.
          renderer.DrawMesh(meshes[(model.firstKind + p) % kMeshKinds], world);
        }
      }
    }
    for (int i = 0; i < 120; ++i) {
      engine::SpriteQuad q;
      q.position = {static_cast<float>(i % 10) * 50.0f, static_cast<float>(i / 10) * 40.0f};
      q.size = {30.0f, 30.0f};
      // The first 40 sprites are images and the other 80 text, so texture and mode change once in
      // the sequence.
      q.texture = i < 40 ? icons : glyphs;
      q.mode = i < 40 ? engine::SpriteMode::Image : engine::SpriteMode::SdfText;
      renderer.DrawSprite(q);
    }
    stats = renderer.EndFrame();
    benchmark::DoNotOptimize(stats);
  }
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["litDrawCalls"] = stats.litDrawCalls;
  state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
