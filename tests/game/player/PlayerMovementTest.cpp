/*
 * Steers the keeper with injected keys and pointer moves, advances the game by fixed steps and
 * checks the resulting position, yaw, velocity and animator values. Input stays held until it is
 * released, so a test that changes direction or stops must let go of the key first. The movement
 * manager decides which behaviour turns input into motion: default, slow or frozen.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/input/Input.hpp"
#include "game/player/KeeperFixture.hpp"
#include "support/PointerGestures.hpp"

using namespace menagerie;
using engine::Input;
using engine::Key;

namespace {

class PlayerMovement : public testing_support::KeeperTest {
protected:
  /// Full deflection to the right (as seen from the camera, which looks along world forward).
  static void HoldRight(bool down = true) { Input::InjectKey(Key::D, down); }

  /// Units covered over 50 steps with the joystick held right, after the keeper has turned.
  float DistanceOverFiftySteps() {
    // Five steps go by before measuring, so the turn and the first step in the old direction stay
    // out of the distance. The key is still held on return.
    HoldRight();
    Step(5);
    const glm::vec3 from = Position();
    Step(50);
    return glm::length(Position() - from);
  }
};

// An upgrade is added to the base speed before slowing halves it: (8 + 0.5) / 2 = 4.25, not 4 +
// 0.5. The name becomes part of the test's name, where GoogleTest accepts no spaces or duplicates.
struct KeeperSpeedCase {
  const char* name;
  enum Behaviour { Default, Slow, Frozen } behaviour;
  float moveSpeedUpgrade;
  float unitsPerSecond;
};

class WalkingSpeed : public PlayerMovement, public ::testing::WithParamInterface<KeeperSpeedCase> {};

}  // namespace

TEST_P(WalkingSpeed, AtFullDeflection) {
  const KeeperSpeedCase& c = GetParam();
  Play();
  keeper->addedMoveSpeedInCatchZone = c.moveSpeedUpgrade;
  if (c.behaviour == KeeperSpeedCase::Slow) manager->SetPlayerMovement(manager->slowMovement());
  // Distance can stand for units per second because fifty fixed steps make up one second.
  EXPECT_NEAR(DistanceOverFiftySteps(), c.unitsPerSecond, 0.02f);
  EXPECT_NEAR(Position().z, 0.0f, 0.2f) << "walks along its new facing; only the first step went the old way";
}

INSTANTIATE_TEST_SUITE_P(Keeper, WalkingSpeed,
                         ::testing::Values(KeeperSpeedCase{"Default", KeeperSpeedCase::Default, 0.0f, 8.0f},
                                           KeeperSpeedCase{"Slow", KeeperSpeedCase::Slow, 0.0f, 4.0f},
                                           KeeperSpeedCase{"DefaultWithOneMoveSpeedUpgrade", KeeperSpeedCase::Default, 0.5f, 8.5f},
                                           KeeperSpeedCase{"SlowWithOneMoveSpeedUpgrade", KeeperSpeedCase::Slow, 0.5f, 4.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovement, TurnsAtOnceToFaceTheJoystickAsSeenFromTheCamera) {
  Play();
  HoldRight();
  Step();
  EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
  HoldRight(false);
  Input::InjectKey(Key::S, true);
  Step(2);
  // The absolute value is needed because 180 and -180 are the same heading.
  EXPECT_NEAR(std::abs(Yaw()), 180.0f, 0.5f) << "a reversal is one step too";
}

TEST_F(PlayerMovement, SmallDeflectionsMoveNothingButStillDampTheAnimator) {
  Play();
  // Starts far from the expected value, so that an animator left alone would still read 1 and fail
  // the last check.
  animator->SetFloat("SpeedY", 1.0f);
  // A thumb pressed in the lower screen and moved 12 reference pixels: deflection 0.08.
  const glm::vec2 start(600.0f, 2200.0f);
  testing_support::PointerGestures::Press(start);
  Input::InjectPointer(start + glm::vec2(0.0f, -12.0f), true);
  Step();
  ASSERT_NEAR(glm::length(joystick->Direction()), 0.08f, 0.01f);
  const glm::vec3 before = Position();
  const float yaw = Yaw();
  Step(20);
  // Compared exactly, as even a slight drift or turn would mean the small deflection got through.
  EXPECT_EQ(Position(), before);
  EXPECT_EQ(Yaw(), yaw);
  EXPECT_NEAR(animator->GetFloat("SpeedY"), 0.08f, 0.02f) << "damped from 1 towards the input's forward part";
}

TEST_F(PlayerMovement, StandsStillOutsidePlay) {
  CreateKeeper();
  Step();
  for (Game::States state : {Game::States::Home, Game::States::Win}) {
    // Winning is reached through Playing, while Home is simply where the game stands after the
    // keeper is created.
    if (state == Game::States::Win) {
      game->SetState(Game::States::Playing);
      game->Win();
    }
    ASSERT_EQ(game->state(), state);
    HoldRight();
    const glm::vec3 before = Position();
    Step(25);
    EXPECT_EQ(Position(), before) << static_cast<int>(state);
    HoldRight(false);
  }
}

TEST_F(PlayerMovement, OnIceTheKeeperSpeedsUpAndKeepsSlidingAfterRelease) {
  Play();
  manager->SetFrozen();
  HoldRight();
  Step(10);
  // Ice pushes instead of setting a speed, so the velocity after 10 steps must still be below that
  // after 30.
  const glm::vec3 early = body->velocity();
  Step(20);
  EXPECT_GT(glm::length(body->velocity()), glm::length(early)) << "pushed, so it speeds up";
  HoldRight(false);
  const glm::vec3 released = Position();
  Step(10);
  EXPECT_GT(Position().x, released.x + 0.1f) << "slides on without input";
}

TEST_F(PlayerMovement, TheDefaultBehaviourIsCurrentFromStart) {
  Play();
  EXPECT_EQ(manager->actualMovementBehaviour(), manager->defaultMovement());
  // Switches away first; otherwise passing null could do nothing at all and the last check would
  // still hold.
  manager->SetPlayerMovement(manager->slowMovement());
  manager->SetPlayerMovement(nullptr);
  EXPECT_EQ(manager->actualMovementBehaviour(), manager->defaultMovement());
}
