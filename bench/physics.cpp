// One fixed step of trigger overlaps through our components (2,000 kinematic trigger spheres
// among 200 static triggers, all of them moving or half of them standing still), next to the
// same overlaps done bare with the grid the components use (built afresh over all of them each
// step), and with a b2DynamicTree and b2TestOverlap, pairs diffed against the previous step.
// Then one fixed step of solid colliders:
// 500 without a body moved by code each step, beside none or 1,000 dynamic bodies at rest.
#include <benchmark/benchmark.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCount.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "physics/OverlapGrid.hpp"

using bench_support::allocations;

namespace {

// Stands and movers share one numbering in the bare versions: ids 0 to 199 are stands and 200 to
// 2199 are movers. Their test for a stand, pair.first < kStands, rests on that.
constexpr int kMovers = 2000;
constexpr int kStands = 200;
constexpr float kMoverRadius = 0.5f;
constexpr float kStandRadius = 1.0f;
constexpr float kHalfField = 50.0f;
constexpr float kSpeed = 2.5f;
constexpr float kDt = 0.02f;

/// Where every sphere is, and how the movers walk: straight lines bouncing off the field's edge.
struct Field {
  std::vector<glm::vec2> stands;
  std::vector<glm::vec2> movers;
  std::vector<glm::vec2> velocities;

  Field() {
    // The fixed seed gives every Field the same start, so the benchmarks compare the same spheres.
    // Stands draw first, so changing kStands also shifts every mover.
    engine::Random::InitState(7);
    for (int i = 0; i < kStands; ++i)
      stands.push_back({engine::Random::Range(-45.0f, 45.0f), engine::Random::Range(-45.0f, 45.0f)});
    for (int i = 0; i < kMovers; ++i) {
      movers.push_back({engine::Random::Range(-45.0f, 45.0f), engine::Random::Range(-45.0f, 45.0f)});
      velocities.push_back(engine::Random::insideUnitCircle());
      // The small offset keeps a draw of exactly zero from being normalized into NaN. At kSpeed a
      // mover then covers 2.5 * 0.02 = 0.05 units per step, a tenth of its radius.
      velocities.back() = glm::normalize(velocities.back() + glm::vec2(1e-3f, 0.0f)) * kSpeed;
    }
  }
  /// Moves the first `moving` movers; the others stand where they are.
  void Advance(int moving = kMovers) {
    for (int i = 0; i < moving; ++i) {
      glm::vec2& p = movers[static_cast<std::size_t>(i)];
      glm::vec2& v = velocities[static_cast<std::size_t>(i)];
      // The position is not clamped, only the velocity turns: a mover at 49.98 heading straight
      // out reaches 50.03, flips, and is back near 49.98 a step later.
      p += v * kDt;
      for (int axis = 0; axis < 2; ++axis)
        if (std::abs(p[axis]) > kHalfField) v[axis] = -v[axis];
    }
  }
};

// Sits on the stands only, so a mover touching another mover is not counted. The totals are
// static, shared by all stands and kept between runs, so a benchmark must zero them before it
// measures.
class Counter : public engine::Behaviour {
public:
  static inline long enters = 0;
  static inline long exits = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
  void OnTriggerExit(engine::Collider&) override { ++exits; }
};

void SetRate(benchmark::State& state) {
  // Rate and invert together turn the step count into seconds per step, despite the counter's
  // name: 1,000 steps in 0.4 s give 2,500 per second, inverted 0.0004. The console scales that
  // with a prefix, and main multiplies by 1e6.
  state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate |
                                                         benchmark::Counter::kInvert,
                                                     benchmark::Counter::kIs1000);
}

void TriggerStepThroughComponents(benchmark::State& state) {
  const auto moving = static_cast<int>(state.range(0));
  // The library may call this function several times while it looks for a good iteration count, so
  // each call starts from a cleared application and a new Field.
  engine::Application::Reset();
  Field field;
  for (glm::vec2 p : field.stands) {
    engine::GameObject& o = engine::GameObject::Create("Stand");
    o.transform().SetPosition({p.x, 0.0f, p.y});
    auto& s = o.AddComponent<engine::SphereCollider>();
    s.radius = kStandRadius;
    s.isTrigger = true;
    o.AddComponent<Counter>();
  }
  // Entry i belongs to field.movers[i], the pairing the timed loop relies on. The pointers are
  // used only before the closing Reset.
  std::vector<engine::Transform*> movers;
  for (glm::vec2 p : field.movers) {
    engine::GameObject& o = engine::GameObject::Create("Mover");
    o.transform().SetPosition({p.x, 0.0f, p.y});
    // Only movers get a body. Two stands, having none, form no pair, a rule BareGrid repeats by
    // hand.
    o.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& s = o.AddComponent<engine::SphereCollider>();
    s.radius = kMoverRadius;
    s.isTrigger = true;
    movers.push_back(&o.transform());
  }
  // Overlaps present from the start are entered in this untimed step and then zeroed away, so
  // stand_enters holds only what begins during the timed steps. Both bare versions warm up the
  // same way.
  engine::Application::Step(kDt);
  Counter::enters = Counter::exits = 0;
  // Read after the setup and the first step, so the average below covers only the timed loop.
  const long allocationsBefore = allocations;
  for (auto _ : state) {
    field.Advance(moving);
    // Movers from index `moving` on get no SetPosition call at all, so the half-still run also
    // shows what untouched transforms cost.
    for (int i = 0; i < moving; ++i) {
      const glm::vec2 p = field.movers[static_cast<std::size_t>(i)];
      movers[static_cast<std::size_t>(i)]->SetPosition({p.x, 0.0f, p.y});
    }
    engine::Application::Step(kDt);
  }
  SetRate(state);
  state.counters["stand_enters"] = static_cast<double>(Counter::enters);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations - allocationsBefore) / static_cast<double>(state.iterations());
  engine::Application::Reset();
}

/// The bare version: one tree, a query per moving sphere, exact tests, the pair list diffed.
class BareOverlaps {
public:
  // Stands must be added before movers, because Add hands out ids in order of arrival.
  explicit BareOverlaps(const Field& field) {
    for (glm::vec2 p : field.stands) Add(p, kStandRadius);
    for (glm::vec2 p : field.movers) Add(p, kMoverRadius);
  }

  // Moves every proxy before the first query, so each query sees all spheres at their new places.
  // Stands never query, so no pair of stands can arise.
  void Step(const Field& field) {
    for (int i = 0; i < kMovers; ++i) {
      const int id = kStands + i;
      const glm::vec2 p = field.movers[static_cast<std::size_t>(i)];
      const b2Vec2 next(p.x, p.y);
      // The tree keeps enlarged boxes and leaves a proxy in place while its new box still fits, so
      // many small moves are cheap. The displacement needs the old centre, which is why centres_
      // is overwritten only afterwards.
      tree_.MoveProxy(proxies_[static_cast<std::size_t>(id)], Bounds(next, radii_[static_cast<std::size_t>(id)]),
                      next - centres_[static_cast<std::size_t>(id)].p);
      centres_[static_cast<std::size_t>(id)].p = next;
    }
    current_.clear();
    for (int i = 0; i < kMovers; ++i) {
      querying_ = kStands + i;
      tree_.Query(this, Bounds(centres_[static_cast<std::size_t>(querying_)].p, kMoverRadius));
    }
    // Two overlapping movers find each other, so 200 and 201 yield (200, 201) twice. Sorting puts
    // the copies side by side for unique, and set_difference needs sorted input anyway.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    diff_.clear();
    // What is in current_ but not in previous_ began this step. Pairs that ended are not worked
    // out.
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(diff_));
    for (auto& pair : diff_)
      if (pair.first < kStands) ++standEnters;
    // Swapping keeps the capacity of both lists, and the stale one is cleared at the next step.
    std::swap(current_, previous_);
  }

  // Called by tree_.Query for each proxy whose enlarged box meets the queried one, so the exact
  // test must still weed out near misses. Returning true continues the query; false would end it
  // early.
  bool QueryCallback(int proxyId) {
    const int other = static_cast<int>(reinterpret_cast<std::intptr_t>(tree_.GetUserData(proxyId)));
    if (other == querying_) return true;
    // Smaller id first gives a pair one form whoever finds it, and puts a stand in front: mover
    // 207 meeting stand 12 gives (12, 207).
    const auto a = static_cast<std::size_t>(std::min(other, querying_));
    const auto b = static_cast<std::size_t>(std::max(other, querying_));
    if (b2TestOverlap(&shapes_[a], 0, &shapes_[b], 0, centres_[a], centres_[b]))
      current_.emplace_back(static_cast<int>(a), static_cast<int>(b));
    return true;
  }

  long standEnters = 0;

private:
  static b2AABB Bounds(b2Vec2 c, float r) {
    b2AABB box;
    box.lowerBound = c - b2Vec2(r, r);
    box.upperBound = c + b2Vec2(r, r);
    return box;
  }
  void Add(glm::vec2 p, float r) {
    // Taken before anything is pushed, the size of proxies_ is the sphere's index in all four
    // vectors. It travels through the tree as user data, an integer stored in a pointer.
    const int id = static_cast<int>(proxies_.size());
    b2CircleShape circle;
    circle.m_radius = r;
    shapes_.push_back(circle);
    radii_.push_back(r);
    b2Transform xf;
    xf.Set(b2Vec2(p.x, p.y), 0.0f);
    centres_.push_back(xf);
    proxies_.push_back(tree_.CreateProxy(Bounds(xf.p, r), reinterpret_cast<void*>(static_cast<std::intptr_t>(id))));
  }

  b2DynamicTree tree_;
  std::vector<b2CircleShape> shapes_;
  std::vector<float> radii_;
  std::vector<b2Transform> centres_;
  std::vector<int> proxies_;
  std::vector<std::pair<int, int>> current_, previous_, diff_;
  // Id of the sphere whose query is running. Step sets it before each Query, since the callback is
  // told only the proxy it hit.
  int querying_ = -1;
};

void TriggerStepBareBox2D(benchmark::State& state) {
  Field field;
  BareOverlaps bare(field);
  bare.Step(field);
  bare.standEnters = 0;
  for (auto _ : state) {
    field.Advance();
    bare.Step(field);
  }
  SetRate(state);
  state.counters["stand_enters"] = static_cast<double>(bare.standEnters);
}

/// The broadphase our components use, bare: the same uniform grid over the same spheres, exact
/// circle tests, pairs listed in order and diffed against the previous step's.
class BareGrid {
public:
  explicit BareGrid(const Field& field) {
    for (glm::vec2 p : field.stands) Add(p, kStandRadius);
    for (glm::vec2 p : field.movers) Add(p, kMoverRadius);
  }

  // Recomputes boxes for the moving spheres only, yet the grid is rebuilt over all of them, so
  // standing movers still cost their share of the build.
  void Step(const Field& field, int moving) {
    for (int i = 0; i < moving; ++i) {
      const auto id = static_cast<std::size_t>(kStands + i);
      const glm::vec2 p = field.movers[static_cast<std::size_t>(i)];
      centres_[id] = {p.x, p.y};
      boxes_[id] = Bounds(centres_[id], radii_[id]);
    }
    grid_.Build(boxes_);
    current_.clear();
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
      neighbours_.clear();
      grid_.ForEachLaterNeighbour(i, [&](int j) {
        // Stands never pair with one another: neither has a body.
        if (j < kStands) return;
        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        // The same tolerance as b2TestOverlap, so touching circles count. A stand and a mover have
        // radii summing to 1.5: centres 1.4 apart overlap, 1.6 apart do not.
        if (b2Distance(centres_[a], centres_[b]) - (radii_[a] + radii_[b]) < 10.0f * b2_epsilon)
          neighbours_.push_back(j);
      });
      // With i rising and each i's neighbours sorted, current_ comes out in the order
      // set_difference needs, without sorting the whole list. Nothing removes duplicates here, so
      // the grid must report a given j at most once per i.
      std::sort(neighbours_.begin(), neighbours_.end());
      for (int j : neighbours_) current_.emplace_back(i, j);
    }
    diff_.clear();
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(diff_));
    for (auto& pair : diff_)
      if (pair.first < kStands) ++standEnters;
    std::swap(current_, previous_);
  }

  long standEnters = 0;

private:
  static b2AABB Bounds(b2Vec2 c, float r) {
    b2AABB box;
    box.lowerBound = c - b2Vec2(r, r);
    box.upperBound = c + b2Vec2(r, r);
    return box;
  }
  void Add(glm::vec2 p, float r) {
    centres_.emplace_back(p.x, p.y);
    radii_.push_back(r);
    boxes_.push_back(Bounds(centres_.back(), r));
  }

  engine::OverlapGrid grid_;
  // centres_, radii_ and boxes_ are parallel, indexed by sphere id; the grid's indices are
  // positions in boxes_.
  std::vector<b2Vec2> centres_;
  std::vector<float> radii_;
  std::vector<b2AABB> boxes_;
  std::vector<int> neighbours_;
  std::vector<std::pair<int, int>> current_, previous_, diff_;
};

void TriggerStepBareGrid(benchmark::State& state) {
  const auto moving = static_cast<int>(state.range(0));
  Field field;
  BareGrid bare(field);
  bare.Step(field, moving);
  bare.standEnters = 0;
  for (auto _ : state) {
    field.Advance(moving);
    bare.Step(field, moving);
  }
  SetRate(state);
  state.counters["stand_enters"] = static_cast<double>(bare.standEnters);
}

// Walkers use the first 500 of the field's movers. Advance still moves all 2,000, an equal cost in
// both runs.
constexpr int kSolidWalkers = 500;

/// Walkers (solid spheres without a body, moved by code like a navigation agent moves them) cross
/// the field beside a yard of crates at rest far from their paths (as many as the argument): the
/// crates should cost (almost) nothing once asleep, so both runs should take about as long.
void SolidStepMovingWithoutBodies(benchmark::State& state) {
  const auto restingBodies = static_cast<int>(state.range(0));
  engine::Application::Reset();
  Field field;
  std::vector<engine::Transform*> walkers;
  for (int i = 0; i < kSolidWalkers; ++i) {
    engine::GameObject& o = engine::GameObject::Create("Walker");
    const glm::vec2 p = field.movers[static_cast<std::size_t>(i)];
    o.transform().SetPosition({p.x, 0.0f, p.y});
    o.AddComponent<engine::SphereCollider>().radius = kMoverRadius;
    walkers.push_back(&o.transform());
  }
  for (int i = 0; i < restingBodies; ++i) {
    engine::GameObject& o = engine::GameObject::Create("Crate");
    // Rows of 40, two units apart, starting well beyond the field's edge near 50: crate 85 stands
    // at x = 210, z = 4.
    o.transform().SetPosition({200.0f + 2.0f * static_cast<float>(i % 40), 0.0f,
                               2.0f * static_cast<float>(i / 40)});
    o.AddComponent<engine::Rigidbody>();
    o.AddComponent<engine::BoxCollider>();
  }
  engine::Application::Advance(1.0f, kDt);  // long enough for resting bodies to fall asleep
  for (auto _ : state) {
    field.Advance();
    for (int i = 0; i < kSolidWalkers; ++i) {
      const glm::vec2 p = field.movers[static_cast<std::size_t>(i)];
      walkers[static_cast<std::size_t>(i)]->SetPosition({p.x, 0.0f, p.y});
    }
    engine::Application::Step(kDt);
  }
  SetRate(state);
  engine::Application::Reset();
}

// The argument becomes part of the run's name, as in "/2000", and main looks results up by those
// literal names. Changing kMovers or a function's name means changing main too.
BENCHMARK(TriggerStepThroughComponents)->Arg(kMovers)->Arg(kMovers / 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerStepBareGrid)->Arg(kMovers)->Arg(kMovers / 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerStepBareBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolidStepMovingWithoutBodies)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Notes each run's seconds per step under its full name, then passes the runs on so the usual
// table still prints. A later run of the same name replaces the earlier value.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("us_per_step");
      if (it != run.counters.end()) perStep[run.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perStep;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& perStep = reporter.perStep;
  // A command-line filter can leave a benchmark out, so every line below prints only if all the
  // results it needs were recorded.
  const auto ours = perStep.find("TriggerStepThroughComponents/2000");
  const auto grid = perStep.find("TriggerStepBareGrid/2000");
  const auto tree = perStep.find("TriggerStepBareBox2D");
  if (ours != perStep.end())
    std::printf("trigger step through components: %.1f us (target 400 us)\n", ours->second * 1e6);
  if (ours != perStep.end() && grid != perStep.end())
    std::printf("  bare grid they use: %.1f us, ratio %.2fx (target 1.5x)\n", grid->second * 1e6,
                ours->second / grid->second);
  if (ours != perStep.end() && tree != perStep.end())
    std::printf("  bare Box2D tree: %.1f us, ratio %.2fx\n", tree->second * 1e6,
                ours->second / tree->second);
  // Both sides move 1,000 of the 2,000 movers, so the ratio compares equal work.
  const auto oursHalf = perStep.find("TriggerStepThroughComponents/1000");
  const auto gridHalf = perStep.find("TriggerStepBareGrid/1000");
  if (oursHalf != perStep.end() && gridHalf != perStep.end())
    std::printf("half of the movers standing still: components %.1f us, bare grid %.1f us, ratio %.2fx\n",
                oursHalf->second * 1e6, gridHalf->second * 1e6, oursHalf->second / gridHalf->second);
  benchmark::Shutdown();
  return 0;
}
