/*
 * Checks when trigger pairs begin and end as colliders are disabled, destroyed, resized, created
 * in a callback or moved under a body. A test arranges objects around a trigger keeper, runs fixed
 * steps and compares the shared journal with an exact list of lines in the form
 * receiver:event:other. The order of lines is part of what is checked: it follows the order in
 * which the colliders were enabled. The journal gathers lines until it is cleared, so tests with
 * several phases clear it between them.
 */
#include "PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

/// A kinematic trigger keeper at the origin, and visitors with plain static colliders.
class TriggerLifecycle : public PhysicsTest {
protected:
  // The keeper's collider exists before any visitor's, so its side of a pair comes first in the
  // expected lists unless a test turns the zone off and on again.
  void SetUp() override {
    PhysicsTest::SetUp();
    keeper = &Make("Keeper", {0, 0, 0}, BodyKind::Kinematic);
    keeperZone = &Sphere(*keeper, 1.0f, true);
    keeper->AddComponent<TriggerLog>();
  }
  // A visitor has no body of its own, so the keeper's kinematic body is what lets the two pair.
  // With radii 1.0 and 0.5 they touch at a distance of 1.5: x = 0.5 is inside, x = 2.0 is outside.
  GameObject& Visitor(const std::string& name, float x) {
    GameObject& v = Make(name, {x, 0, 0}, BodyKind::None);
    Sphere(v, 0.5f, false);
    v.AddComponent<TriggerLog>();
    return v;
  }
  GameObject* keeper = nullptr;
  SphereCollider* keeperZone = nullptr;
};

/// Destroys the other collider's object when a trigger begins.
class DestroyOther : public Behaviour {
public:
  void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.gameObject()); }
};

/// Destroys its own collider at the first enter.
class DestroyOwnCollider : public Behaviour {
public:
  void OnTriggerEnter(Collider&) override {
    // The lookup gives null once the collider is gone, so a repeated call would do nothing.
    if (auto* c = GetComponent<SphereCollider>()) DestroyImmediate(*c);
  }
};

/// Puts a new trigger on top of itself at the first enter.
class SpawnOnEnter : public Behaviour {
public:
  bool spawned = false;
  void OnTriggerEnter(Collider&) override {
    if (spawned) return;
    // Set before the new trigger exists, because that trigger enters its maker a step later and
    // would otherwise make another one.
    spawned = true;
    GameObject& o = GameObject::Create("Spawned");
    o.transform().SetPosition(transform().position());
    o.AddComponent<SphereCollider>().isTrigger = true;
    o.AddComponent<TriggerLog>();
  }
};

}  // namespace

TEST_F(TriggerLifecycle, DisablingDropsThePairSilentlyAndEnablingEntersAfresh) {
  GameObject& v = Visitor("Visitor", 0.5f);
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}));

  Journal().clear();
  v.GetComponent<SphereCollider>()->SetEnabled(false);
  // Several steps, so that an exit delivered late would show up too.
  Steps(5);
  EXPECT_TRUE(Journal().empty()) << "a disabled collider leaves no exit";

  v.GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_TRUE(Journal().empty()) << "the enter waits for the next fixed step";
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}));
}

TEST_F(TriggerLifecycle, DeactivatingTheObjectDropsThePairSilently) {
  GameObject& v = Visitor("Visitor", 0.5f);
  Steps(1);
  Journal().clear();
  v.SetActive(false);
  Steps(3);
  EXPECT_TRUE(Journal().empty());
  v.SetActive(true);
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}));
}

TEST_F(TriggerLifecycle, DestroyedObjectLeavesNoExit) {
  GameObject& v = Visitor("Visitor", 0.5f);
  Steps(1);
  Journal().clear();
  Destroy(v);
  Steps(3);
  EXPECT_TRUE(Journal().empty());
  // The counter is checked besides the journal, and it covers the whole test because clearing the
  // journal does not reset it.
  EXPECT_EQ(keeper->GetComponent<TriggerLog>()->exits, 0);
}

TEST_F(TriggerLifecycle, ObjectDestroyedInsideACallbackGetsNoFurtherCallbacks) {
  keeper->AddComponent<DestroyOther>();
  Visitor("First", 0.5f);
  Visitor("Second", -0.5f);
  Steps(3);
  // The keeper enabled first, so its side of each pair is told first, and the visitor is gone
  // before its own side comes.
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:First", "Keeper:Enter:Second"}));
  EXPECT_EQ(Scene::Find("First"), nullptr);
  EXPECT_EQ(Scene::Find("Second"), nullptr);
}

TEST_F(TriggerLifecycle, ColliderDestroyedInsideACallbackDropsItsOtherPendingPairs) {
  keeper->AddComponent<DestroyOwnCollider>();
  Visitor("First", 0.5f);
  Visitor("Second", -0.5f);
  Steps(3);
  // Destroying the keeper's collider drops First's own side of the current pair as well as both
  // sides of the pair with Second.
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:First"}));
  EXPECT_EQ(keeper->GetComponent<SphereCollider>(), nullptr);
}

TEST_F(TriggerLifecycle, ColliderMadeInsideACallbackJoinsAtTheNextStep) {
  keeper->AddComponent<SpawnOnEnter>();
  Visitor("Visitor", 0.5f);
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}));
  Journal().clear();
  Steps(1);
  // Visitor and Spawned overlap too, but neither has a body, so no lines appear between them.
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Spawned", "Spawned:Enter:Keeper"}));
}

TEST_F(TriggerLifecycle, RadiusChangeIsSeenAtTheNextStep) {
  Visitor("Visitor", 2.0f);
  Steps(1);
  EXPECT_TRUE(Journal().empty());
  // The distance stays 2.0 while the reach grows from 1.0 + 0.5 = 1.5 to 2.5. Shrinking it again
  // below gives exits, unlike disabling, since both colliders are still live.
  keeperZone->radius = 2.0f;
  EXPECT_TRUE(Journal().empty());
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Enter:Visitor", "Visitor:Enter:Keeper"}));
  Journal().clear();
  keeperZone->radius = 1.0f;
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Keeper:Exit:Visitor", "Visitor:Exit:Keeper"}));
}

TEST_F(TriggerLifecycle, PairsOfOneStepComeInTheOrderTheCollidersWereEnabled) {
  // Turned off here and on again after the visitors are made, which puts the keeper last, so each
  // visitor's side is told before the keeper's.
  keeperZone->SetEnabled(false);
  GameObject& first = Visitor("First", 0.7f);
  Visitor("Second", -0.7f);
  Visitor("Third", 0.0f);
  keeperZone->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"First:Enter:Keeper", "Keeper:Enter:First", "Second:Enter:Keeper",
                              "Keeper:Enter:Second", "Third:Enter:Keeper", "Keeper:Enter:Third"}));

  // Enabling again puts a collider last.
  first.GetComponent<SphereCollider>()->SetEnabled(false);
  // The keeper goes off as well and comes back after First, so the order becomes Second, Third,
  // First, Keeper.
  keeperZone->SetEnabled(false);
  first.GetComponent<SphereCollider>()->SetEnabled(true);
  keeperZone->SetEnabled(true);
  Journal().clear();
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Second:Enter:Keeper", "Keeper:Enter:Second", "Third:Enter:Keeper",
                              "Keeper:Enter:Third", "First:Enter:Keeper", "Keeper:Enter:First"}));
}

TEST_F(TriggerLifecycle, ChildColliderTravelsWithItsBodyAndReportsToBothObjects) {
  // The fixture's zone lies at the origin, where it would pair with the cart and add lines.
  keeperZone->SetEnabled(false);
  GameObject& cart = Make("Cart", {0, 0, 0}, BodyKind::Kinematic);
  Sphere(cart, 0.5f, false);
  cart.AddComponent<TriggerLog>();
  GameObject& scoop = GameObject::Create("Scoop", &cart.transform());
  // Scoop and gate share z = 2 and touch when their centres are 1.0 apart, at x = 4. At 3.5
  // seconds the gap is still 1.5, at 4.5 seconds it is 0.5. The cart's own sphere stays at z = 0,
  // never nearer than 2 to the gate, so the Cart line can only come through its child.
  scoop.transform().SetLocalPosition({0, 0, 2});
  auto& scoopZone = Sphere(scoop, 0.5f, true);
  scoop.AddComponent<TriggerLog>();
  GameObject& gate = Make("Gate", {5, 0, 2}, BodyKind::None);
  Sphere(gate, 0.5f, false);
  gate.AddComponent<TriggerLog>();

  cart.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  Application::Advance(3.5f, Time::fixedDeltaTime);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // journal.
  EXPECT_TRUE(Journal().empty()) << Journal().front();
  EXPECT_EQ(scoopZone.attachedRigidbody(), cart.GetComponent<Rigidbody>());
  EXPECT_NEAR(scoop.transform().position().x, 3.5f, 0.03f) << "the child rides with the body";

  Application::Advance(1.0f, Time::fixedDeltaTime);
  EXPECT_EQ(Journal(), (Lines{"Scoop:Enter:Gate", "Cart:Enter:Gate", "Gate:Enter:Scoop"}));
}

TEST_F(TriggerLifecycle, ColliderReparentedUnderABodyJoinsIt) {
  keeperZone->SetEnabled(false);
  GameObject& basket = Make("Basket", {0, 0, 0}, BodyKind::None);
  Sphere(basket, 0.5f, true);
  basket.AddComponent<TriggerLog>();
  GameObject& stand = Make("Stand", {0.5f, 0, 0}, BodyKind::None);
  Sphere(stand, 0.5f, true);
  stand.AddComponent<TriggerLog>();
  Steps(1);
  EXPECT_TRUE(Journal().empty()) << "two static triggers never pair";

  GameObject& cart = Make("Cart", {0, 0, 0}, BodyKind::Kinematic);
  // Basket and stand have overlapped from the start, 0.5 apart with a reach of 1.0. Nothing moves
  // here; gaining a body is what starts the pair.
  basket.transform().SetParent(&cart.transform());
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Basket:Enter:Stand", "Stand:Enter:Basket"}));
  EXPECT_EQ(basket.GetComponent<SphereCollider>()->attachedRigidbody(), cart.GetComponent<Rigidbody>());

  Journal().clear();
  DestroyImmediate(*cart.GetComponent<Rigidbody>());
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Basket:Exit:Stand", "Stand:Exit:Basket"}))
      << "without a body the pair no longer counts";
}

TEST_F(TriggerLifecycle, StaticColliderJoinsABodyThatComesAboveItAfterSteps) {
  keeperZone->SetEnabled(false);
  GameObject& cart = Make("Cart", {0, 0, 0}, BodyKind::Kinematic);
  GameObject& basket = Make("Basket", {3, 0, 0}, BodyKind::None);
  auto& basketZone = Sphere(basket, 0.5f, true);
  GameObject& crate = Make("Crate", {-3, 0, 0}, BodyKind::None);
  GameObject& lid = GameObject::Create("Lid", &crate.transform());
  auto& lidZone = Sphere(lid, 0.5f, true);
  // Lets both colliders go through steps without a body first, so the later checks show that the
  // owner is looked up afresh.
  Steps(2);
  EXPECT_EQ(basketZone.attachedRigidbody(), nullptr);
  EXPECT_EQ(lidZone.attachedRigidbody(), nullptr);

  // Only the parent changes here, then only a body appears: each alone gives the owner.
  basket.transform().SetParent(&cart.transform());
  Steps(1);
  EXPECT_EQ(basketZone.attachedRigidbody(), cart.GetComponent<Rigidbody>());
  auto& crateBody = crate.AddComponent<Rigidbody>();
  crateBody.isKinematic = true;
  Steps(1);
  EXPECT_EQ(lidZone.attachedRigidbody(), &crateBody);
  basket.transform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(basketZone.attachedRigidbody(), nullptr) << "taken off the cart, static again";
}
