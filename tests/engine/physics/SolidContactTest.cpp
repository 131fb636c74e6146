/*
 * Checks how solid bodies move and stop: against walls, under force and drag, pushed by kinematic
 * bodies, and with turned, compound or unusable boxes. Walker and Pusher drive a body from
 * FixedUpdate as game code would, while the tests place shapes at round distances, run fixed steps
 * and compare the resting place with one worked out from faces and radii. The expected numbers
 * rest on a fixed step of 0.02 s.
 */
#include <cmath>

#include "PhysicsTestSupport.hpp"

using namespace engine;
using namespace physics_test;

namespace {

enum class Drive { Velocity, MovePosition };

/// Walks along +x at a set speed the way a player controller does, every fixed step.
class Walker : public Behaviour {
public:
  Drive drive = Drive::Velocity;
  float speed = 3.0f;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    if (drive == Drive::Velocity) {
      // Set anew each step, so a contact that takes the speed away does not end the push against
      // the wall.
      rb->SetVelocity({speed, 0, 0});
    } else {
      // Uses the delta time seen inside FixedUpdate, which must equal the fixed step for the
      // walker to cover speed times seconds.
      rb->MovePosition(transform().position() + glm::vec3(speed * Time::deltaTime(), 0, 0));
    }
  }
};

/// Pushes with a constant force for a while, then lets go.
class Pusher : public Behaviour {
public:
  glm::vec3 force{0.0f};
  int stepsLeft = 0;
  void FixedUpdate() override {
    // Tests before it decrements, so stepsLeft = 150 pushes in exactly 150 calls and 0 pushes in
    // none.
    if (stepsLeft-- > 0) GetComponent<Rigidbody>()->AddForce(force);
  }
};

class CapsuleIntoWall : public PhysicsTest, public testing::WithParamInterface<Drive> {};

}  // namespace

TEST_P(CapsuleIntoWall, StopsAtTheWallFace) {
  GameObject& wall = Make("Wall", {5, 0, 0}, BodyKind::None);
  Box(wall, {1, 2, 10}, false);  // face at x = 4.5
  GameObject& keeper = Make("Keeper", {0, 0, 0}, BodyKind::Dynamic);
  keeper.GetComponent<Rigidbody>()->freezeRotation = true;
  keeper.AddComponent<CapsuleCollider>().radius = 0.5f;
  keeper.AddComponent<Walker>().drive = GetParam();

  Application::Advance(1.0f, Time::fixedDeltaTime);
  EXPECT_NEAR(keeper.transform().position().x, 3.0f, 0.05f) << "walks freely before the wall";
  Application::Advance(3.0f, Time::fixedDeltaTime);
  const glm::vec3 p = keeper.transform().position();
  // The face at 4.5 less the radius of 0.5. Unhindered, the keeper would have reached 12 after
  // four seconds.
  EXPECT_NEAR(p.x, 4.0f, 0.03f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_EQ(wall.transform().position(), glm::vec3(5, 0, 0));
}

// The parameter's name becomes part of the test name, which GoogleTest wants unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Physics, CapsuleIntoWall, testing::Values(Drive::Velocity, Drive::MovePosition),
                         [](const testing::TestParamInfo<Drive>& info) {
                           return info.param == Drive::Velocity ? "Velocity" : "MovePosition";
                         });

// Box2D's step: v' = (v + dt F / m) / (1 + dt drag), then x' = x + dt v'.
TEST_F(PhysicsTest, ContinuousForceWithDragApproachesTerminalSpeedThenCoastsDown) {
  constexpr float kForce = 4.0f, kMass = 2.0f, kDrag = 0.5f, kDt = Time::fixedDeltaTime;
  GameObject& crate = Make("Crate", {0, 0, 0}, BodyKind::Dynamic);
  auto& rb = *crate.GetComponent<Rigidbody>();
  rb.mass = kMass;
  rb.drag = kDrag;
  Sphere(crate, 0.5f, false);
  auto& pusher = crate.AddComponent<Pusher>();
  pusher.force = {kForce, 0, 0};
  // Matches Steps(150) below, so the force ends just as the coasting part begins.
  pusher.stepsLeft = 150;

  // The same recurrence in double precision. The first step gives 0.04 / 1.01, about 0.0396, and
  // 150 steps give about 3.10, still short of the terminal speed 4 / (2 * 0.5) = 4.
  double v = 0.0;
  for (int i = 0; i < 150; ++i) v = (v + kDt * kForce / kMass) / (1.0 + kDt * kDrag);
  Steps(150);
  EXPECT_NEAR(rb.velocity().x, v, 1e-3);
  EXPECT_LT(rb.velocity().x, kForce / (kMass * kDrag)) << "never beyond terminal speed";

  float lastX = crate.transform().position().x;
  float lastV = rb.velocity().x;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    const float x = crate.transform().position().x;
    EXPECT_GT(x, lastX) << "keeps sliding at step " << i;
    EXPECT_LT(rb.velocity().x, lastV) << "slows down at step " << i;
    lastX = x;
    lastV = rb.velocity().x;
  }
  // Without force each step only divides by 1 + dt drag = 1.01, so 50 steps bring 3.10 down to
  // about 1.89.
  EXPECT_NEAR(lastV, v * std::pow(1.0 + kDt * kDrag, -50.0), 1e-3);
}

TEST_F(PhysicsTest, DynamicBodyBouncesOffAKinematicOneWithoutMovingIt) {
  GameObject& jeep = Make("Jeep", {3, 0, 0}, BodyKind::Kinematic);
  Box(jeep, {1, 1, 2}, false);
  GameObject& ball = Make("Ball", {0, 0, 0}, BodyKind::Dynamic);
  Sphere(ball, 0.5f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Application::Advance(2.0f, Time::fixedDeltaTime);
  EXPECT_EQ(jeep.transform().position(), glm::vec3(3, 0, 0));
  // The jeep's near face is at 2.5, so the centre of a ball of radius 0.5 gets no further than 2.
  EXPECT_LE(ball.transform().position().x, 2.0f + 0.02f);
  // Zero is allowed: the ball may stop dead or roll back, but not press on.
  EXPECT_LE(ball.GetComponent<Rigidbody>()->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyPushesThroughADynamicOneOnItsOwnPath) {
  GameObject& jeep = Make("Jeep", {0, 0, 0}, BodyKind::Kinematic);
  Sphere(jeep, 0.5f, false);
  jeep.AddComponent<Walker>().drive = Drive::MovePosition;
  jeep.GetComponent<Walker>()->speed = 2.0f;
  GameObject& crate = Make("Crate", {2, 0, 0}, BodyKind::Dynamic);
  Sphere(crate, 0.5f, false);
  Application::Advance(2.0f, Time::fixedDeltaTime);
  EXPECT_NEAR(jeep.transform().position().x, 4.0f, 1e-3f) << "nothing holds a kinematic body back";
  // The jeep ends at 4 and the two radii add up to 1, so a crate at less than 5 would overlap it.
  EXPECT_GE(crate.transform().position().x, 5.0f - 0.05f) << "the crate is pushed ahead of it";
}

TEST_F(PhysicsTest, ObjectMovedByCodeTakesItsStaticColliderAlong) {
  GameObject& fence = Make("Fence", {10, 0, 0}, BodyKind::None);
  Box(fence, {1, 1, 10}, false);
  GameObject& keeper = Make("Keeper", {0, 0, 0}, BodyKind::Dynamic);
  keeper.AddComponent<CapsuleCollider>();
  keeper.AddComponent<Walker>();
  // Lets physics take up the fence at its first place, so the move that follows has to carry an
  // existing collider along.
  Steps(1);
  fence.transform().SetPosition({3, 0, 0});  // face now at x = 2.5
  Application::Advance(2.0f, Time::fixedDeltaTime);
  // The new face at 2.5 less the capsule's default radius of 0.5. Had the collider stayed behind
  // near x = 10, the keeper would have walked on to about 6.
  EXPECT_NEAR(keeper.transform().position().x, 2.0f, 0.03f);
}

// A box left without usable extent, either by its own size or by the scale of its object.
struct BadBox {
  const char* name;
  glm::vec3 size;
  glm::vec3 scale;
};

class DegenerateBox : public PhysicsTest, public testing::WithParamInterface<BadBox> {};

TEST_P(DegenerateBox, IsRefusedWithOneErrorAndTakesNoPart) {
  GameObject& wall = Make("Wall", {3, 0, 0}, BodyKind::None);
  wall.transform().SetLocalScale(GetParam().scale);
  auto& box = Box(wall, GetParam().size, false);
  wall.AddComponent<TriggerLog>();
  GameObject& ball = Make("Ball", {0, 0, 0}, BodyKind::Dynamic);
  // A trigger, so a working wall would not stop it but would be heard through the wall's
  // TriggerLog.
  Sphere(ball, 0.5f, true);
  ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  Application::Advance(1.0f, Time::fixedDeltaTime);

  ASSERT_EQ(errors.size(), 1u) << "logged once, not every step";
  EXPECT_NE(errors[0].find("BoxCollider on 'Wall'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("size"), std::string::npos) << errors[0];
  // At 5 m/s the ball ends near 5, beyond the wall's far side at 3.5.
  EXPECT_GT(ball.transform().position().x, 4.5f) << "the ball passed where the wall would be";
  EXPECT_EQ(wall.GetComponent<TriggerLog>()->enters, 0);

  // Mends size and scale together, so the same lines serve each of the bad cases.
  box.size = {1, 1, 1};
  wall.transform().SetLocalScale({1, 1, 1});
  ball.transform().SetPosition({3, 0, 0});
  Steps(1);
  // The ball still moves, but only 0.1 m in this step, so it is well inside the mended box.
  EXPECT_EQ(wall.GetComponent<TriggerLog>()->enters, 1) << "a fixed box takes part again";
}

// The last case has a sound size and is spoilt only by a z scale of 0, so the check must use the
// scaled size.
INSTANTIATE_TEST_SUITE_P(Physics, DegenerateBox,
                         testing::Values(BadBox{"ZeroWidth", {0, 1, 1}, {1, 1, 1}},
                                         BadBox{"NegativeDepth", {1, 1, -2}, {1, 1, 1}},
                                         BadBox{"FlattenedByScale", {1, 1, 1}, {1, 1, 0}}),
                         [](const testing::TestParamInfo<BadBox>& info) { return info.param.name; });

namespace {

struct TurnedBoxCase {
  const char* name;
  float yawDegrees;
  bool trigger;
  bool meets;  // the ball, passing at z = 1.5, meets the box
};

class TurnedBox : public PhysicsTest, public testing::WithParamInterface<TurnedBoxCase> {};

}  // namespace

// A 4 x 0.2 box lies along x; turned a quarter it lies along z and stands in the ball's way.
TEST_P(TurnedBox, TurnsWithTheObjectsYaw) {
  const TurnedBoxCase c = GetParam();
  GameObject& bar = Make("Bar", {0, 0, 0}, BodyKind::None);
  bar.transform().SetEulerAngles({0, c.yawDegrees, 0});
  Box(bar, {4, 1, 0.2f}, c.trigger);
  auto& log = bar.AddComponent<TriggerLog>();
  GameObject& ball = Make("Ball", {-3, 0, 1.5f}, BodyKind::Dynamic);
  Sphere(ball, 0.3f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
  // Enough for the ball to go from -3 to 3 if nothing stops it, which also takes it out of the far
  // side of a trigger.
  Application::Advance(1.5f, Time::fixedDeltaTime);
  if (c.trigger) {
    EXPECT_EQ(log.enters, c.meets ? 1 : 0);
    EXPECT_EQ(log.exits, c.meets ? 1 : 0);
  } else if (c.meets) {
    // Turned, the bar is 0.2 thick along x, so its near face is at -0.1 and the ball's centre
    // stops 0.3 before that. Along z it reaches from -2 to 2, which covers the ball's path at 1.5.
    EXPECT_LE(ball.transform().position().x, -0.1f - 0.3f + 0.02f);
  } else {
    // Unturned, the bar spans only -0.1 to 0.1 in z, while the ball sweeps 1.2 to 1.8 and misses
    // it.
    EXPECT_GT(ball.transform().position().x, 2.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, TurnedBox,
                         testing::Values(TurnedBoxCase{"SolidAlongX", 0.0f, false, false},
                                         TurnedBoxCase{"SolidTurned", 90.0f, false, true},
                                         TurnedBoxCase{"TriggerAlongX", 0.0f, true, false},
                                         TurnedBoxCase{"TriggerTurned", 90.0f, true, true}),
                         [](const testing::TestParamInfo<TurnedBoxCase>& info) { return info.param.name; });

TEST_F(PhysicsTest, ChildColliderOfACompoundBodyMeetsTheWallFirst) {
  GameObject& wall = Make("Wall", {5, 0, 0}, BodyKind::None);
  Box(wall, {1, 1, 10}, false);  // face at x = 4.5
  GameObject& jeep = Make("Jeep", {0, 0, 0}, BodyKind::Dynamic);
  jeep.GetComponent<Rigidbody>()->freezeRotation = true;
  Sphere(jeep, 0.5f, false);
  // Has no Rigidbody of its own, so its box must count as part of the jeep's body.
  GameObject& bumper = GameObject::Create("Bumper", &jeep.transform());
  bumper.transform().SetLocalPosition({1.5f, 0, 0});
  Box(bumper, {1, 1, 1}, false);  // reaches x = 2 ahead of the body's centre
  jeep.AddComponent<Walker>();
  Application::Advance(3.0f, Time::fixedDeltaTime);
  // The face at 4.5 less the bumper's reach of 2. If only the jeep's own sphere counted, it would
  // stop at 4.
  EXPECT_NEAR(jeep.transform().position().x, 2.5f, 0.03f);
  EXPECT_NEAR(bumper.transform().position().x, 4.0f, 0.03f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsAnOffCentreHitFromTurningTheBody) {
  for (bool frozen : {false, true}) {
    Application::Reset();
    GameObject& plank = Make("Plank", {0, 0, 0}, BodyKind::Dynamic);
    plank.GetComponent<Rigidbody>()->freezeRotation = frozen;
    Box(plank, {0.2f, 1, 4}, false);
    GameObject& ball = Make("Ball", {-3, 0, 1.5f}, BodyKind::Dynamic);
    Sphere(ball, 0.3f, false);
    ball.GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    Application::Advance(1.0f, Time::fixedDeltaTime);
    const float yaw = plank.transform().eulerAngles().y;
    // A tiny turn backwards can read as just under 360, so both ends of the circle count as not
    // turned.
    const bool turned = yaw > 1.0f && yaw < 359.0f;
    EXPECT_EQ(turned, !frozen) << "frozen " << frozen << ", yaw " << yaw;
    // Proves the ball did hit; without this the frozen case would pass even on a miss.
    EXPECT_GT(plank.transform().position().x, 0.05f) << "pushed either way";
  }
}

TEST_F(PhysicsTest, MoveRotationTurnsTheTransformTheWorldWay) {
  for (BodyKind kind : {BodyKind::Kinematic, BodyKind::Dynamic}) {
    Application::Reset();
    GameObject& jeep = Make("Jeep", {0, 0, 0}, kind);
    Box(jeep, {1, 1, 2}, false);
    jeep.GetComponent<Rigidbody>()->MoveRotation(Transform::FromEuler({0, 90, 0}));
    Steps(1);
    EXPECT_NEAR(jeep.transform().eulerAngles().y, 90.0f, 0.01f) << NameOf(kind);
    Steps(5);
    // A quarter turn in one step amounts to 4500 degrees a second, so any of that spin kept for
    // five more steps would show clearly.
    EXPECT_NEAR(jeep.transform().eulerAngles().y, 90.0f, 0.01f) << NameOf(kind) << ": no spin left over";
  }
}
