// Cost of the tween phase per animated value: tweens playing on their own against the same tweens
// played as steps of sequences (two in a row, one alongside, a callback and an interval each), so
// a sequence's own bookkeeping shows as the difference. 1,000 objects, four values each; every
// tween and sequence loops endlessly, so the set stays the same while it is measured.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tweens.hpp"

namespace {

constexpr int kObjects = 1000;
constexpr int kValuesPerObject = 4;
constexpr float kFrame = 1.0f / 60.0f;

struct ObjectTweens {
  engine::Tween rise, turn, grow, sway;
};

ObjectTweens MakeTweens(engine::Transform& t) {
  using namespace engine::Tweens;
  return {Move(t, glm::vec3(0, 1, 0), 0.5f).SetRelative(),
          RotateBy(t, glm::vec3(0, 90, 0), 0.5f),
          Scale(t, glm::vec3(1.2f), 0.25f),
          MoveLocal(t, glm::vec3(1, 0, 0), 0.5f).SetRelative()};
}

engine::Transform& NewObject() { return engine::GameObject::Create("Animated").transform(); }

void Measure(benchmark::State& state) {
  engine::Application::Step(kFrame);  // every tween reads its start value
  for (auto _ : state) engine::Application::Step(kFrame);
  state.counters["ns_per_value"] = benchmark::Counter(
      static_cast<double>(kObjects * kValuesPerObject) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Application::Reset();
}

void TweensOnTheirOwn(benchmark::State& state) {
  engine::Application::Reset();
  for (int i = 0; i < kObjects; ++i) {
    const ObjectTweens t = MakeTweens(NewObject());
    for (const engine::Tween& tween : {t.rise, t.turn, t.grow, t.sway}) tween.SetLoops(-1);
  }
  Measure(state);
}

void TweensAsSequenceSteps(benchmark::State& state) {
  engine::Application::Reset();
  int calls = 0;
  for (int i = 0; i < kObjects; ++i) {
    engine::Transform& object = NewObject();
    const ObjectTweens t = MakeTweens(object);
    engine::Tweens::NewSequence(object)
        .Append(t.rise)
        .Join(t.grow)
        .Append(t.turn)
        .Insert(0.25f, t.sway)
        .AppendCallback([&calls] { ++calls; })
        .AppendInterval(0.25f)
        .SetLoops(-1);
  }
  Measure(state);
  benchmark::DoNotOptimize(calls);
}

BENCHMARK(TweensOnTheirOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweensAsSequenceSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
