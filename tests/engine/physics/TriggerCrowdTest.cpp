#include <fmt/format.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "PhysicsTestSupport.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;
using namespace physics_test;

namespace {

using Pair = std::pair<int, int>;

/// Which pairs are live according to the callbacks: each pair is noted by its lower id's side.
struct LivePairs {
  static inline std::set<Pair> pairs;
  static inline std::vector<std::string> faults;
};

class PairNote : public Behaviour {
public:
  int id = 0;
  void OnTriggerEnter(Collider& other) override {
    const int o = other.GetComponent<PairNote>()->id;
    if (id < o && !LivePairs::pairs.insert({id, o}).second)
      LivePairs::faults.push_back(fmt::format("second enter for {}-{}", id, o));
  }
  void OnTriggerExit(Collider& other) override {
    const int o = other.GetComponent<PairNote>()->id;
    if (id < o && LivePairs::pairs.erase({id, o}) == 0)
      LivePairs::faults.push_back(fmt::format("exit without enter for {}-{}", id, o));
  }
};

struct Disc {
  GameObject* object;
  float radius;
  bool body;
  bool trigger;
};

struct CrowdCase {
  const char* name;
  const char* what;
  glm::vec2 outpost;  // one more static trigger, far away or not
  // Each walker rests for eight steps in every this many stretches of eight (0: never), so
  // pairs at rest meet pairs on the move.
  int restEvery = 0;
  float giantSize = 1.0f;  // every tenth walker's radius is scaled by this
  int bodyEvery = 1;  // only every this many walkers is on a body, as visitors among keepers
  // Every fifth step one walker in seven gains or loses its body, wherever it stands.
  bool swapBodies = false;
  // Every fifth step one walker in seven is switched off and on again: registered anew into the
  // slots the others freed, in the other order, so that slots no longer follow registrations.
  bool reenable = false;
};

class TriggerCrowd : public PhysicsTest, public testing::WithParamInterface<CrowdCase> {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    LivePairs::pairs.clear();
    LivePairs::faults.clear();
  }
  Disc& Add(glm::vec2 at, float radius, bool body, bool trigger) {
    GameObject& o = Make("Disc", {at.x, 0, at.y}, body ? BodyKind::Kinematic : BodyKind::None);
    Sphere(o, radius, trigger);
    o.AddComponent<PairNote>().id = static_cast<int>(discs.size());
    discs.push_back({&o, radius, body, trigger});
    return discs.back();
  }
  /// The pairs the rules give for where the discs stand, leaving out those too close to
  /// touching to call either way.
  std::set<Pair> Expected(std::set<Pair>& undecided) const {
    std::set<Pair> out;
    for (std::size_t i = 0; i < discs.size(); ++i) {
      for (std::size_t j = i + 1; j < discs.size(); ++j) {
        const Disc& a = discs[i];
        const Disc& b = discs[j];
        if (!a.body && !b.body) continue;
        if (!a.trigger && !b.trigger) continue;
        const float gap = glm::distance(a.object->transform().position(), b.object->transform().position()) -
                          (a.radius + b.radius);
        const Pair p{static_cast<int>(i), static_cast<int>(j)};
        if (std::abs(gap) < 1e-3f) undecided.insert(p);
        else if (gap < 0.0f) out.insert(p);
      }
    }
    return out;
  }
  /// The discs a circle meets, with or without a body, leaving out those too close to call.
  std::set<int> Met(glm::vec3 center, float radius, std::set<int>& undecided) const {
    std::set<int> out;
    for (std::size_t i = 0; i < discs.size(); ++i) {
      const float gap = glm::distance(discs[i].object->transform().position(), center) - (discs[i].radius + radius);
      if (std::abs(gap) < 1e-3f) undecided.insert(static_cast<int>(i));
      else if (gap < 0.0f) out.insert(static_cast<int>(i));
    }
    return out;
  }
  void Reenable(std::size_t first, std::size_t last, std::size_t every) {
    std::vector<Collider*> off;
    for (std::size_t i = first; i < last; i += every) {
      off.push_back(discs[i].object->GetComponent<SphereCollider>());
      off.back()->SetEnabled(false);
      // Its pairs end without exits.
      std::erase_if(LivePairs::pairs, [&](const Pair& p) { return p.first == static_cast<int>(i) || p.second == static_cast<int>(i); });
    }
    for (Collider* c : off) c->SetEnabled(true);
  }
  void SwapBody(Disc& d) {
    if (d.body) DestroyImmediate(*d.object->GetComponent<Rigidbody>());
    else d.object->AddComponent<Rigidbody>().isKinematic = true;
    d.body = !d.body;
  }
  std::vector<Disc> discs;
};

}  // namespace

// A crowd of walkers of mixed sizes among stands, fences and two zones large enough to be kept
// out of the grid's cells, against the pairs worked out one by one.
TEST_P(TriggerCrowd, LivePairsMatchTheOverlapsOfEveryStep) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f), size(0.2f, 1.5f), stride(-0.4f, 0.4f);
  for (int i = 0; i < 40; ++i) Add({coordinate(random), coordinate(random)}, size(random), false, i % 2 == 0);
  Add({-8, 0}, 9.0f, false, true);
  Add(GetParam().outpost, 1.0f, false, true);
  const std::size_t firstWalker = discs.size();
  for (int i = 0; i < 120; ++i) {
    const float scale = i % 10 == 0 ? GetParam().giantSize : 1.0f;
    const bool body = i % GetParam().bodyEvery == 0;
    Add({coordinate(random), coordinate(random)}, scale * size(random), body, i % 3 != 0);
  }
  const std::size_t lastWalker = discs.size();
  Add({10, 5}, 12.0f, false, true);  // enabled after the walkers, unlike the first zone

  for (int step = 0; step < 60; ++step) {
    for (std::size_t i = firstWalker; i < lastWalker; ++i) {
      const int rest = GetParam().restEvery;
      if (rest > 0 && ((step + 3 * static_cast<int>(i)) / 8) % rest == 0) continue;
      Transform& t = discs[i].object->transform();
      const glm::vec3 p = t.position() + glm::vec3(stride(random), 0, stride(random));
      t.SetPosition(glm::clamp(p, glm::vec3(-22.0f), glm::vec3(22.0f)));
    }
    if (GetParam().swapBodies && step % 5 == 2)
      for (std::size_t i = firstWalker + static_cast<std::size_t>(step % 7); i < lastWalker; i += 7) SwapBody(discs[i]);
    if (GetParam().reenable && step % 5 == 4) Reenable(firstWalker + static_cast<std::size_t>(step % 7), lastWalker, 7);
    Steps(1);
    std::set<Pair> undecided;
    std::set<Pair> expected = Expected(undecided);
    std::set<Pair> seen = LivePairs::pairs;
    for (const Pair& p : undecided) {
      expected.erase(p);
      seen.erase(p);
    }
    ASSERT_EQ(seen, expected) << GetParam().what << ", step " << step;

    // An overlap query sees every collider, whether or not it can make a pair.
    const glm::vec3 center = discs[firstWalker + static_cast<std::size_t>(step) % (lastWalker - firstWalker)].object->transform().position();
    std::set<int> undecidedMet;
    std::set<int> met = Met(center, 3.0f, undecidedMet);
    std::set<int> found;
    for (const Ref<Collider>& c : Physics::OverlapSphere(center, 3.0f))
      if (!undecidedMet.count(c->GetComponent<PairNote>()->id)) found.insert(c->GetComponent<PairNote>()->id);
    for (int i : undecidedMet) met.erase(i);
    ASSERT_EQ(found, met) << GetParam().what << ", query at step " << step;
  }
  EXPECT_EQ(LivePairs::faults, std::vector<std::string>{});
  EXPECT_GT(LivePairs::pairs.size(), 20u) << "the crowd is dense enough to test something";
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerCrowd,
                         testing::Values(CrowdCase{"OnePark", "in one park", {15, -15}},
                                         CrowdCase{"FarOutpost", "with an outpost far away", {90000, -70000}},
                                         CrowdCase{"HalfAtRest", "half of the walkers at rest", {15, -15}, 2},
                                         CrowdCase{"FewAtRest", "a fifth of the walkers at rest", {15, -15}, 5},
                                         CrowdCase{"GiantsHalfAtRest", "giant walkers among them, half at rest",
                                                   {15, -15}, 2, 8.0f},
                                         CrowdCase{"FewOnBodies", "one walker in four on a body", {15, -15}, 0, 1.0f, 4},
                                         CrowdCase{"FewOnBodiesHalfAtRest", "one walker in four on a body, half at rest",
                                                   {15, -15}, 2, 1.0f, 4},
                                         CrowdCase{"BodiesComeAndGo", "walkers gaining and losing bodies, half at rest",
                                                   {15, -15}, 2, 1.0f, 3, true},
                                         CrowdCase{"BodiesComeAndGoFarOutpost", "bodies coming and going, an outpost far away",
                                                   {90000, -70000}, 5, 8.0f, 3, true},
                                         CrowdCase{"SwitchedOffAndOn", "walkers switched off and on, a fifth at rest",
                                                   {15, -15}, 5, 1.0f, 1, false, true},
                                         CrowdCase{"SwitchedOffAndOnFewOnBodies", "walkers switched off and on, few on bodies",
                                                   {15, -15}, 2, 1.0f, 3, true, true}),
                         [](const testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });
