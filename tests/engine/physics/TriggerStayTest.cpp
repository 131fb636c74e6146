#include <functional>
#include <map>

#include "PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

/// A TriggerLog that also writes the stays.
class StayLog : public TriggerLog {
public:
  void OnTriggerStay(Collider& other) override {
    TriggerJournal::lines.push_back(name() + ":Stay:" + other.name());
  }
};

/// A kinematic trigger keeper at the origin with a stay log; a visitor with a plain solid
/// collider and a log that ignores stays, so only the keeper's side reports them.
class TriggerStay : public PhysicsTest {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    keeper = &Make("Keeper", {0, 0, 0}, BodyKind::Kinematic);
    zone = &Sphere(*keeper, 1.0f, true);
    log = &keeper->AddComponent<StayLog>();
    visitor = &Make("Visitor", {0.5f, 0, 0}, BodyKind::None);
    Sphere(*visitor, 0.5f, false);
    visitor->AddComponent<TriggerLog>();
  }
  GameObject* keeper = nullptr;
  SphereCollider* zone = nullptr;
  StayLog* log = nullptr;
  GameObject* visitor = nullptr;
};

/// One fixed step of a timeline: what the test does before the step, and what the step reports.
struct Beat {
  const char* action;
  Lines expected;
};

/// Clears away whatever stays in its trigger.
class Sweeper : public Behaviour {
public:
  void OnTriggerStay(Collider& other) override { Destroy(other.gameObject()); }
};

}  // namespace

// The keeper and a visitor that stands inside its zone. Each row acts, runs one fixed step and
// compares the step's callbacks.
TEST_F(TriggerStay, EveryStepOfALivePairReportsOneStayBetweenEnterAndExit) {
  const std::map<std::string, std::function<void()>> actions = {
      {"-", [] {}},
      {"disable keeper log", [&] { log->SetEnabled(false); }},
      {"enable keeper log", [&] { log->SetEnabled(true); }},
      {"disable visitor collider", [&] { visitor->GetComponent<SphereCollider>()->SetEnabled(false); }},
      {"enable visitor collider", [&] { visitor->GetComponent<SphereCollider>()->SetEnabled(true); }},
      {"visitor walks out", [&] { visitor->transform().SetPosition({3, 0, 0}); }},
      {"visitor walks in", [&] { visitor->transform().SetPosition({0.5f, 0, 0}); }},
  };
  const std::vector<Beat> timeline = {
      {"-", {"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}},
      {"-", {"Keeper:Stay:Visitor"}},
      {"-", {"Keeper:Stay:Visitor"}},
      // A disabled behaviour misses stays as it misses enters and exits...
      {"disable keeper log", {}},
      {"-", {}},
      // ...and enabled again inside the pair it gets stays, with no second enter.
      {"enable keeper log", {"Keeper:Stay:Visitor"}},
      {"visitor walks out", {"Keeper:Exit:Visitor", "Visitor:Exit:Keeper"}},
      {"-", {}},
      {"visitor walks in", {"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}},
      {"-", {"Keeper:Stay:Visitor"}},
      // A dropped collider ends its pair silently: no stay and no exit.
      {"disable visitor collider", {}},
      {"-", {}},
      {"enable visitor collider", {"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}},
      {"-", {"Keeper:Stay:Visitor"}},
  };
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    Journal().clear();
    actions.at(timeline[i].action)();
    Steps(1);
    EXPECT_EQ(Journal(), timeline[i].expected) << "step " << i << " (" << timeline[i].action << ")";
  }
}

TEST_F(TriggerStay, StaysOfOneStepComeInTheOrderTheCollidersWereEnabled) {
  GameObject& second = Make("Second", {-0.5f, 0, 0}, BodyKind::None);
  Sphere(second, 0.5f, false);
  second.AddComponent<StayLog>();
  Steps(1);
  Journal().clear();
  // A third visitor entering in the same step takes its place after the stays of older pairs.
  GameObject& third = Make("Third", {0, 0, 0.5f}, BodyKind::None);
  Sphere(third, 0.5f, false);
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Stay:Visitor", "Keeper:Stay:Second", "Second:Stay:Keeper",
                              "Keeper:Enter:Third"}));
}

TEST_F(TriggerStay, StaysReachTheBodysObjectForAChildTrigger) {
  zone->SetEnabled(false);
  GameObject& scoop = GameObject::Create("Scoop", &keeper->transform());
  Sphere(scoop, 1.0f, true);
  scoop.AddComponent<StayLog>();
  Steps(2);
  // The visitor's collider was enabled before the scoop, so its side is told first.
  EXPECT_EQ(Journal(), (Lines{"Visitor:Enter:Scoop", "Scoop:Enter:Visitor", "Keeper:Enter:Visitor",
                              "Scoop:Stay:Visitor", "Keeper:Stay:Visitor"}));
}

TEST_F(TriggerStay, StayCallbackThatDestroysItsPartnerEndsThePairWithoutExit) {
  keeper->AddComponent<Sweeper>();
  Steps(3);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Visitor", "Visitor:Enter:Keeper", "Keeper:Stay:Visitor"}));
  EXPECT_EQ(Scene::Find("Visitor"), nullptr);
}
