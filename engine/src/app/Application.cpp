#include "engine/app/Application.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "scene/Lifecycle.hpp"
#include "scene/SceneStore.hpp"
#include "time/CoroutineScheduler.hpp"
#include "time/TimeState.hpp"

namespace engine {
namespace {

struct AppState {
  std::vector<std::unique_ptr<EngineModule>> owned;
  std::vector<EngineModule*> modules;  // sorted by order()
  bool quitting = false;
  int screenWidth = 1248;
  int screenHeight = 2688;
};

AppState& State() {
  static AppState state;
  return state;
}

template <class F>
void ForEachModule(F&& f) {
  // A hook may register a module (first use of physics, say): iterate a copy.
  const auto modules = State().modules;
  for (EngineModule* m : modules) f(*m);
}

}  // namespace

const std::vector<EngineModule*>& Application::Modules() { return State().modules; }

void Application::AddModule(EngineModule* module) {
  auto& s = State();
  s.owned.emplace_back(module);
  s.modules.push_back(module);
  std::stable_sort(s.modules.begin(), s.modules.end(),
                   [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}

void Application::Step(float frameSeconds) {
  if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f) frameSeconds = 0.0f;
  auto& t = TimeState::Get();
  auto& life = Lifecycle::Get();
  Lifecycle::CallbackScope scope;

  t.frameCount += 1;
  t.unscaledDeltaTime = frameSeconds;
  t.unscaledTime += frameSeconds;
  t.deltaTime = std::min(frameSeconds, Time::maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  ForEachModule([](EngineModule& m) { m.BeginFrame(); });
  life.RunPendingStarts();

  t.fixedAccumulator += t.deltaTime;
  // Half a microsecond of slack so that 0.02 s frames run exactly one fixed step each.
  while (t.fixedAccumulator + 5e-7 >= Time::fixedDeltaTime) {
    t.fixedAccumulator -= Time::fixedDeltaTime;
    t.inFixedStep = true;
    life.RunPendingStarts();
    life.RunHook(ComponentType::kFixedUpdate);
    ForEachModule([](EngineModule& m) { m.FixedStep(Time::fixedDeltaTime); });
    t.inFixedStep = false;
  }
  if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

  life.RunPendingStarts();
  life.RunHook(ComponentType::kUpdate);
  CoroutineScheduler::Get().ResumeDue();
  ForEachModule([](EngineModule& m) { m.AfterUpdate(); });
  life.RunHook(ComponentType::kLateUpdate);
  life.ProcessDestroyQueue();
  life.CompactHookLists();
  ForEachModule([](EngineModule& m) { m.EndFrame(); });
}

void Application::Advance(float seconds, float frameSeconds) {
  if (!(frameSeconds > 0.0f)) frameSeconds = 1.0f / 60.0f;
  double left = seconds;
  while (left > 1e-6) {  // float frame lengths leave crumbs; a microsecond is no frame
    const float step = static_cast<float>(std::min<double>(frameSeconds, left));
    Step(step);
    left -= step;
  }
}

void Application::Quit() {
  auto& s = State();
  if (s.quitting) return;
  s.quitting = true;
  Lifecycle::CallbackScope scope;
  for (GameObject* root : SceneStore::Get().AllLiveRoots()) {
    if (!root->IsAlive()) continue;
    std::vector<Component*> all;
    for (auto* c : root->GetComponentsInChildren<Component>(true)) all.push_back(c);
    for (Component* c : all)
      if (c->IsAlive()) c->OnApplicationQuit();
  }
}

bool Application::isQuitting() { return State().quitting; }

void Application::Reset() {
  auto& s = State();
  SceneStore::Get().UnloadAll();
  CoroutineScheduler::Get().Reset();
  Lifecycle::Get().Reset();
  ForEachModule([](EngineModule& m) { m.Shutdown(); });
  s.modules.clear();
  s.owned.clear();
  s.quitting = false;
  TimeState::Get() = TimeState{};
  SceneStore::Get().EnsureActive();
}

int Application::screenWidth() { return State().screenWidth; }
int Application::screenHeight() { return State().screenHeight; }
void Application::SetScreenSize(int width, int height) {
  State().screenWidth = std::max(1, width);
  State().screenHeight = std::max(1, height);
}

}  // namespace engine
