// One frame of a full park, headless: 2,000 animated animals and 300 animated visitors, their
// poses set, the scene walked and every part submitted and batched by the render module. The
// draw-call counters show the batching: at most one call per part mesh and pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ModelLibrary.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/SunLight.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace {

constexpr int kAnimals = 2000;
constexpr int kVisitors = 300;

// Stands in for the animator: plays one clip, each instance at its own point of the cycle.
class Gait : public engine::Behaviour {
public:
  engine::Clip clip = engine::Clip::Walk;
  float phase = 0.0f;
  engine::Ref<engine::MeshRenderer> renderer;
  void Update() override {
    renderer->SetClip(clip, static_cast<float>(engine::Time::time()) + phase);
  }
};

// The animals of the library: its four-legged, bird and waddling models.
std::vector<std::string> AnimalModels() {
  std::vector<std::string> names;
  for (const std::string& name : engine::ModelLibrary::Names()) {
    const engine::Rig rig = engine::ModelLibrary::Find(name)->rig;
    if (rig == engine::Rig::Quadruped || rig == engine::Rig::Bird || rig == engine::Rig::Waddle)
      names.push_back(name);
  }
  return names;
}

void Populate(const std::vector<std::string>& models, int count, float spacing, int seed,
              bool animated, std::set<std::string>& used) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const std::string& model = models[static_cast<std::size_t>(i * 7 + seed) % models.size()];
    used.insert(model);
    engine::GameObject& o = engine::GameObject::Create(model);
    o.transform().SetPosition({(static_cast<float>(i % side) - side * 0.5f) * spacing, 0.0f,
                               (static_cast<float>(i / side) - side * 0.5f) * spacing});
    o.transform().SetEulerAngles({0.0f, static_cast<float>((i * 37 + seed) % 360), 0.0f});
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.SetModel(model);
    const engine::Clip clip = i % 3 == 0 ? engine::Clip::Idle : engine::Clip::Walk;
    const float phase = 0.013f * static_cast<float>(i);
    if (!animated) {
      renderer.SetClip(clip, phase);
      continue;
    }
    auto& gait = o.AddComponent<Gait>();
    gait.renderer = &renderer;
    gait.clip = clip;
    gait.phase = phase;
  }
}

// The park seen from high up so every model is in view: the most a frame ever submits.
void OverviewCamera() {
  engine::GameObject& o = engine::GameObject::Create("Main Camera");
  o.SetTag("MainCamera");
  o.transform().SetPosition({0.0f, 230.0f, -150.0f});
  o.transform().LookAt(glm::vec3(0.0f));
  auto& camera = o.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.farClipPlane = 600.0f;
  engine::GameObject::Create("Sun").AddComponent<engine::SunLight>().shadowDistance = 40.0f;
}

int MeshCount(const std::set<std::string>& models) {
  int meshes = 0;
  for (const std::string& name : models)
    for (const engine::ModelPart& part : engine::ModelLibrary::Find(name)->parts)
      meshes += part.hiddenByDefault || part.mesh.indices.empty() ? 0 : 1;
  return meshes;
}

// state.range(0) is 1 when every model is posed anew each frame, 0 when poses hold still (the
// cost of walking, submitting and batching alone).
void BM_ParkFrame(benchmark::State& state) {
  const bool animated = state.range(0) != 0;
  engine::Application::Reset();
  engine::Screen::SetSize(540, 1170);
  OverviewCamera();
  std::set<std::string> used;
  const std::vector<std::string> animals = AnimalModels();
  Populate(animals, kAnimals, 3.0f, 1, animated, used);
  Populate({"Visitor"}, kVisitors, 5.0f, 5, animated, used);
  engine::Application::Step(1.0f / 60.0f);  // Starts, first uploads

  for (auto _ : state) engine::Application::Step(1.0f / 60.0f);

  const engine::FrameStats& stats = engine::RenderModule::Instance().lastFrameStats();
  const int meshes = MeshCount(used);
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["litDrawCalls"] = stats.litDrawCalls;
  state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
  state.counters["meshes"] = meshes;
  state.counters["instances"] = stats.instances;
  state.SetLabel(animals.front() == "Keeper" ? "no animal models yet: the keeper stands in"
                                             : std::to_string(animals.size()) + " animal models");
  static bool printed = false;  // the library calls the benchmark several times
  if (animated && !printed && (printed = true))
    std::printf("draw calls %d (lit %d, shadow %d, unlit %d) for %d part meshes: %s\n", stats.drawCalls,
              stats.litDrawCalls, stats.shadowDrawCalls, stats.unlitDrawCalls, meshes,
              stats.litDrawCalls <= meshes && stats.shadowDrawCalls <= meshes ? "at most one per mesh and pass"
                                                                             : "MORE than one per mesh");
  engine::Application::Reset();
}
BENCHMARK(BM_ParkFrame)->ArgName("animated")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
