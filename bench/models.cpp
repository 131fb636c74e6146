/*
 * Measures the CPU cost of animating a herd, once posed and submitted to the renderer and once
 * only posed, so the difference shows the renderer's share. Both benchmarks build their herd from
 * the same fixed formulas, without random numbers, which keeps runs comparable. Model lookups and
 * mesh uploads happen before the timed loop; inside it each iteration advances the clock by a
 * sixtieth of a second and reuses one matrix buffer.
 */
#include "engine/render/ModelLibrary.hpp"
#include "engine/render/Renderer.hpp"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kAnimals = 2000;

const char* const kSpecies[] = {"Wolf",  "Deer",     "Flamingo", "RedPanda", "Sloth",      "Peacock", "Fox",
                                "Bear",  "Elk",      "Otter",    "Penguin",  "WhiteTiger", "Lion",    "Giraffe",
                                "Elephant", "Rhino", "Zebra",    "BlackPanther", "Tiger"};

struct Species {
  const engine::Model* model;
  // One handle per model part, in the order of the model's parts, so a part's matrix and mesh
  // share an index.
  std::vector<engine::MeshHandle> parts;
};

struct Animal {
  int species;
  glm::mat4 root;
  engine::Clip clip;
  float phase;  // seconds, so the herd does not step in lockstep
};

std::vector<Animal> Herd(int speciesCount) {
  std::vector<Animal> herd;
  // Side of the smallest square grid that holds the herd: the root of 2,000 is about 44.7, so 45.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(kAnimals))));
  for (int i = 0; i < kAnimals; ++i) {
    // 37 and 360 share no factor, so the headings repeat only after 360 animals.
    glm::mat4 root = glm::rotate(glm::mat4(1.0f), glm::radians(static_cast<float>((i * 37) % 360)), {0, 1, 0});
    // Column 3 of a glm matrix is the translation, so the rotation stays intact. With side 45, x
    // runs from (0 - 22.5) * 3 = -67.5 to (44 - 22.5) * 3 = 64.5.
    root[3] = glm::vec4((static_cast<float>(i % side) - 0.5f * side) * 3.0f, 0.0f,
                        (static_cast<float>(i / side) - 0.5f * side) * 3.0f, 1.0f);
    const engine::Clip clip = i % 3 == 0 ? engine::Clip::Idle : i % 3 == 1 ? engine::Clip::Walk : engine::Clip::Run;
    // The remainder needs speciesCount above zero; with 19 species, animal 20 gets species 1 and a
    // phase of 0.26 s.
    herd.push_back({i % speciesCount, root, clip, 0.013f * static_cast<float>(i)});
  }
  return herd;
}

// Poses each animal from its clip and submits every part: the CPU work one frame of a full park
// costs (culling is off: the overview camera sees the whole herd).
void BM_PoseAndSubmitHerd(benchmark::State& state) {
  engine::Renderer renderer;
  renderer.Init(true);
  std::vector<Species> species;
  for (const char* name : kSpecies) {
    Species s{engine::ModelLibrary::Find(name), {}};
    for (const engine::ModelPart& part : s.model->parts) s.parts.push_back(renderer.UploadMesh(part.mesh));
    species.push_back(std::move(s));
  }
  const std::vector<Animal> herd = Herd(static_cast<int>(species.size()));
  engine::FrameParams camera;
  camera.cameraPosition = {0.0f, 230.0f, 150.0f};
  camera.view = glm::lookAt(camera.cameraPosition, glm::vec3(0.0f), glm::vec3(0, 1, 0));
  camera.projection = glm::perspective(glm::radians(60.0f), 540.0f / 1170.0f, 0.5f, 600.0f);
  camera.viewportSize = {540, 1170};

  std::vector<glm::mat4> matrices;
  float t = 0.0f;
  engine::FrameStats stats;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    renderer.BeginFrame(camera);
    for (const Animal& animal : herd) {
      const Species& s = species[static_cast<std::size_t>(animal.species)];
      engine::ModelLibrary::Pose(*s.model, animal.clip, t + animal.phase, matrices);
      // The root multiplies from the left: a part is first placed within its animal, then the
      // animal in the park.
      for (std::size_t p = 0; p < matrices.size(); ++p) renderer.DrawMesh(s.parts[p], animal.root * matrices[p]);
    }
    stats = renderer.EndFrame();
    benchmark::DoNotOptimize(stats);
  }
  // `stats` is overwritten each frame, so these counters describe the last frame, not a sum.
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_PoseAndSubmitHerd)->Unit(benchmark::kMillisecond);

// Posing alone, to tell the animation's share from the renderer's.
void BM_PoseHerd(benchmark::State& state) {
  std::vector<const engine::Model*> models;
  for (const char* name : kSpecies) models.push_back(engine::ModelLibrary::Find(name));
  const std::vector<Animal> herd = Herd(static_cast<int>(models.size()));
  std::vector<glm::mat4> matrices;
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (const Animal& animal : herd) {
      engine::ModelLibrary::Pose(*models[static_cast<std::size_t>(animal.species)], animal.clip, t + animal.phase,
                                 matrices);
      // Nothing else reads the matrices here, so this keeps the compiler from dropping the work.
      benchmark::DoNotOptimize(matrices.data());
    }
  }
}
BENCHMARK(BM_PoseHerd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
