#include "engine/app/Application.hpp"
#include "engine/core/EngineModule.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "scene/CallbackGuard.hpp"
#include "scene/CoroutineScheduler.hpp"
#include "scene/Lifecycle.hpp"
#include "scene/SceneStore.hpp"
#include "time/TimeState.hpp"

namespace engine {
namespace {

struct AppState {
  bool quitting = false;
};

AppState& State() {
  static AppState state;
  return state;
}

template <class F>
void ForEachModule(F&& f) {
  // A hook may register a module (first use of physics, say): iterate a copy, kept in a buffer
  // reused frame after frame so that a warm frame allocates nothing (a phase run from inside
  // another takes a copy of its own). The guard is a last line for user code a module calls
  // outside the engine's own guarded callbacks (a tween's setter, say): a stale reference there
  // ends that module's phase for this frame, not the game.
  static std::vector<EngineModule*> reused;
  static bool inUse = false;
  std::vector<EngineModule*> nested;
  const bool outermost = !inUse;
  std::vector<EngineModule*>& modules = outermost ? reused : nested;
  modules.assign(Modules::All().begin(), Modules::All().end());
  inUse = true;
  for (EngineModule* m : modules) CallbackGuard::RunForCurrent([&] { f(*m); });
  if (outermost) inUse = false;
}

}  // namespace

void Application::Step(float frameSeconds) {
  if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f) frameSeconds = 0.0f;
  auto& t = TimeState::Get();
  auto& life = Lifecycle::Get();
  Lifecycle::CallbackScope scope;

  t.inFrame = true;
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
  ForEachModule([](EngineModule& m) { m.AfterFixedSteps(); });

  life.RunPendingStarts();
  life.RunHook(ComponentType::kUpdate);
  CoroutineScheduler::Get().ResumeDue();
  ForEachModule([](EngineModule& m) { m.AfterUpdate(); });
  life.RunHook(ComponentType::kLateUpdate);
  life.ProcessDestroyQueue();
  life.CompactHookLists();
  ForEachModule([](EngineModule& m) { m.EndFrame(); });
  ForEachModule([](EngineModule& m) { m.AfterDraw(); });
  t.inFrame = false;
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
      if (c->IsAlive()) CallbackGuard::Run(c, [c] { c->OnApplicationQuit(); });
  }
}

bool Application::isQuitting() { return State().quitting; }

void Application::Reset() {
  auto& s = State();
  SceneStore::Get().UnloadAll();
  CoroutineScheduler::Get().Reset();
  Lifecycle::Get().Reset();
  Modules::RemoveAll();
  s.quitting = false;
  TimeState::Get() = TimeState{};
  SceneStore::Get().EnsureActive();
}

}  // namespace engine
