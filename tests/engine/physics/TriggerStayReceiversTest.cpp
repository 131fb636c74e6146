#include "PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {

/// Counts the stays it is told of.
class StayCount : public Behaviour {
public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
};

/// A keeper whose catch zone is a child of its body, standing over a crate.
class StayReceivers : public PhysicsTest {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    keeper = &Make("Keeper", {0, 0, 0}, BodyKind::Kinematic);
    zone = &GameObject::Create("Zone", &keeper->transform());
    Sphere(*zone, 1.0f, true);
    crate = &Make("Crate", {0.5f, 0, 0}, BodyKind::None);
    Sphere(*crate, 0.5f, false);
    Steps(2);
  }
  GameObject* keeper = nullptr;
  GameObject* zone = nullptr;
  GameObject* crate = nullptr;
};

}  // namespace

// Whether a pair needs stays is remembered between steps; adding or removing a receiver on
// either object, or on the body's object, inside a live pair must still be seen at once.
TEST_F(StayReceivers, AddedOrRemovedInsideALivePairAreSeenAtTheNextStep) {
  for (GameObject* receiver : {crate, zone, keeper}) {
    auto& count = receiver->AddComponent<StayCount>();
    Steps(3);
    EXPECT_EQ(count.stays, 3) << receiver->name();
    Destroy(count);
    Steps(1);
  }
  auto& late = crate->AddComponent<StayCount>();
  Steps(1);
  EXPECT_EQ(late.stays, 1);
}
