#include <functional>

#include "PhysicsTestSupport.hpp"
#include "engine/physics/Physics.hpp"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

/// A yard of posts that never move, so the overlap update keeps the colliders standing still
/// from step to step, and in it a post on a stand (a parent object) with a kinematic cart trigger
/// resting against it. Changes to one side of that resting pair must still be seen.
class TriggerStandingStill : public PhysicsTest {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    for (int i = 0; i < 40; ++i) Sphere(Make("Yard", {-50.0f + 3.0f * static_cast<float>(i), 0, 40}, BodyKind::None), 0.5f, true);
    stand = &Make("Stand", {0, 0, 0}, BodyKind::None);
    GameObject& post = GameObject::Create("Post", &stand->transform());
    postZone = &Sphere(post, 0.5f, true);
    post.AddComponent<TriggerLog>();
    cart = &Make("Cart", {0.8f, 0, 0}, BodyKind::Kinematic);
    cartZone = &Sphere(*cart, 0.5f, true);
    cart->AddComponent<TriggerLog>();
    Steps(1);
    EXPECT_EQ(Journal(), (Lines{"Post:Enter:Cart", "Cart:Enter:Post"}));
    Steps(10);  // long enough for all of them to be kept as standing still
    Journal().clear();
  }
  static Lines Names(const std::vector<Ref<Collider>>& found) {
    Lines names;
    for (const Ref<Collider>& c : found) names.push_back(c->name());
    return names;
  }

public:  // for the changes of the table below
  GameObject* stand = nullptr;
  SphereCollider* postZone = nullptr;
  GameObject* cart = nullptr;
  SphereCollider* cartZone = nullptr;
};

const Lines kEnter{"Post:Enter:Cart", "Cart:Enter:Post"};
const Lines kExit{"Post:Exit:Cart", "Cart:Exit:Post"};

struct StillChange {
  const char* name;
  std::function<void(TriggerStandingStill&)> change, undo;
  bool silentChange = false;  // the pair ends without an exit
  Lines afterUndo = kEnter;
};

class TriggerStandingStillChanges : public TriggerStandingStill,
                                    public testing::WithParamInterface<StillChange> {};

}  // namespace

// Whatever changes on one side of a pair at rest ends it, and undoing it begins it again, in the
// step after each and only then.
TEST_P(TriggerStandingStillChanges, EndsAndBeginsThePairWithoutAnyoneWalking) {
  GetParam().change(*this);
  Steps(1);
  EXPECT_EQ(Journal(), GetParam().silentChange ? Lines{} : kExit) << "after the change";
  Journal().clear();
  Steps(5);
  EXPECT_EQ(Journal(), Lines{}) << "apart and at rest";
  GetParam().undo(*this);
  Steps(1);
  EXPECT_EQ(Journal(), GetParam().afterUndo) << "after undoing it";
  Journal().clear();
  Steps(5);
  EXPECT_EQ(Journal(), Lines{}) << "together and at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerStandingStillChanges,
    testing::Values(
        StillChange{"ParentMovesThePost",
                    [](TriggerStandingStill& t) { t.stand->transform().Translate({-2, 0, 0}); },
                    [](TriggerStandingStill& t) { t.stand->transform().Translate({2, 0, 0}); }},
        StillChange{"ParentShrinksThePost",
                    [](TriggerStandingStill& t) { t.stand->transform().SetLocalScale(glm::vec3(0.4f)); },
                    [](TriggerStandingStill& t) { t.stand->transform().SetLocalScale(glm::vec3(1.0f)); }},
        StillChange{"RadiusShrinks", [](TriggerStandingStill& t) { t.postZone->radius = 0.2f; },
                    [](TriggerStandingStill& t) { t.postZone->radius = 0.5f; }},
        StillChange{"CentreMovesAway", [](TriggerStandingStill& t) { t.postZone->center = {0, 0, 3}; },
                    [](TriggerStandingStill& t) { t.postZone->center = {0, 0, 0}; }},
        StillChange{"NeitherIsATrigger",
                    [](TriggerStandingStill& t) { t.postZone->isTrigger = t.cartZone->isTrigger = false; },
                    [](TriggerStandingStill& t) { t.postZone->isTrigger = t.cartZone->isTrigger = true; }},
        StillChange{"CartLosesItsBody",
                    [](TriggerStandingStill& t) { DestroyImmediate(*t.cart->GetComponent<Rigidbody>()); },
                    [](TriggerStandingStill& t) { t.cart->AddComponent<Rigidbody>().isKinematic = true; }},
        StillChange{"PostDisabledInPlace", [](TriggerStandingStill& t) { t.postZone->SetEnabled(false); },
                    [](TriggerStandingStill& t) { t.postZone->SetEnabled(true); }, true,
                    // enabled again, it comes after the cart
                    Lines{"Cart:Enter:Post", "Post:Enter:Cart"}},
        StillChange{"PostTakenOffTheStand",
                    [](TriggerStandingStill& t) {
                      t.postZone->transform().SetParent(nullptr, false);
                      t.stand->transform().SetPosition({-5, 0, 0});
                      t.postZone->transform().SetParent(&t.stand->transform(), false);
                    },
                    [](TriggerStandingStill& t) { t.stand->transform().SetPosition({0, 0, 0}); }}),
    [](const testing::TestParamInfo<StillChange>& info) { return std::string(info.param.name); });

TEST_F(TriggerStandingStill, StillPostSeesACartComeStayAndGo) {
  cart->transform().SetPosition({3.2f, 0, 0});
  Steps(1);
  EXPECT_EQ(Journal(), kExit);
  Journal().clear();
  // Back in half a metre a step, resting inside for a while, then out the other side.
  for (int i = 0; i < 12; ++i) {
    cart->transform().Translate({-0.5f, 0, 0});
    Steps(1);
    if (i == 3) {
      EXPECT_EQ(Journal(), Lines{}) << "still a fifth of a metre apart";
    } else if (i == 4) {
      EXPECT_EQ(Journal(), kEnter) << "in reach";
    } else if (i == 5) {
      Steps(20);
    }
  }
  EXPECT_EQ(Journal(), (Lines{"Post:Enter:Cart", "Cart:Enter:Post", "Post:Exit:Cart", "Cart:Exit:Post"}));
}

// A sign seen standing at the root for a while, then hung on the stand, is carried by the stand
// from then on, though nothing sets its own pose when the stand moves.
TEST_F(TriggerStandingStill, TriggerPutUnderAParentMovesWithIt) {
  GameObject& sign = Make("Sign", {0.8f, 0, 0.6f}, BodyKind::None);
  Sphere(sign, 0.5f, true);
  sign.AddComponent<TriggerLog>();
  Steps(3);
  EXPECT_EQ(Journal(), (Lines{"Cart:Enter:Sign", "Sign:Enter:Cart"}));
  Journal().clear();
  sign.transform().SetParent(&stand->transform());
  Steps(3);
  EXPECT_EQ(Journal(), Lines{}) << "hung where it stood";
  stand->transform().Translate({-3, 0, 0});
  Steps(1);
  EXPECT_EQ(Journal(),
            (Lines{"Post:Exit:Cart", "Cart:Exit:Post", "Cart:Exit:Sign", "Sign:Exit:Cart"}));
}

TEST_F(TriggerStandingStill, ColliderTakingTheSlotOfAStillOneStartsAfresh) {
  DestroyImmediate(*postZone);
  GameObject& newcomer = Make("Newcomer", {0.2f, 0, 0}, BodyKind::None);
  Sphere(newcomer, 0.5f, true);
  newcomer.AddComponent<TriggerLog>();
  Steps(1);
  EXPECT_EQ(Journal(), (Lines{"Cart:Enter:Newcomer", "Newcomer:Enter:Cart"}));
  Journal().clear();
  Steps(10);
  EXPECT_EQ(Journal(), Lines{});
  EXPECT_EQ(Names(Physics::OverlapSphere({0.4f, 0, 0}, 0.1f)), (Lines{"Cart", "Newcomer"}));
}

TEST_F(TriggerStandingStill, QueriesSeeCollidersAtRestAndNotOnceDisabled) {
  EXPECT_EQ(Names(Physics::OverlapSphere({0.4f, 0, 0}, 0.1f)), (Lines{"Post", "Cart"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({-50, 0, 40}, 0.1f)), (Lines{"Yard"}));
  postZone->SetEnabled(false);
  EXPECT_EQ(Names(Physics::OverlapSphere({0.4f, 0, 0}, 0.1f)), (Lines{"Cart"}));
  Steps(1);
  EXPECT_EQ(Names(Physics::OverlapSphere({0.4f, 0, 0}, 0.1f)), (Lines{"Cart"}));
}
