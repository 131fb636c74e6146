/*
 * Checks how a boarded jeep moves: its speed, its turning, its wheels, and when it must not move
 * at all. Drive gives a jeep with the keeper landed in it and play started; the tests then inject
 * keys or a pointer and compare the pose after a fixed number of 0.02 s steps. Unlike the keeper,
 * the jeep has no dead zone and turns at a limited rate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/MeshRenderer.hpp"
#include "game/player/JeepFixture.hpp"
#include "support/PointerGestures.hpp"

using namespace menagerie;
using engine::Key;

namespace {

class JeepDriving : public testing_support::JeepTest {
protected:
  /// Where the jeep stands, clear of the keeper.
  static constexpr glm::vec3 kParked{6.0f, 0.0f, 0.0f};

  /// The keeper aboard the ordinary jeep in a started game, the jeep facing world forward.
  JeepController& Drive() {
    CreateKeeperWithCatchZone();
    JeepController& jeep = PlaceParkedJeep(kParked);
    Play();
    Board(jeep);
    return jeep;
  }
  /// Degrees either way of world forward, 0 to 180.
  static float TurnedBy(const JeepController& jeep) {
    // Adding 360 first keeps a negative yaw positive: -12 becomes 348, which the next line folds
    // to 12.
    const float yaw = std::fmod(jeep.transform().eulerAngles().y + 360.0f, 360.0f);
    return yaw > 180.0f ? 360.0f - yaw : yaw;
  }
};

struct SpeedCase {
  const char* name;
  float addedSpeed;
  // Expected speed is 8 plus the added speed, so 3 gives 11.
  float unitsPerSecond;
};

class JeepSpeed : public JeepDriving, public ::testing::WithParamInterface<SpeedCase> {};

}  // namespace

TEST_P(JeepSpeed, AtFullDeflection) {
  const SpeedCase& c = GetParam();
  JeepController& jeep = Drive();
  jeep.addedMoveSpeedInCatchZone = c.addedSpeed;
  Hold(Key::W);
  // One step gets the jeep going before the measurement starts. The 50 steps after it are one
  // second, so the distance reads directly as units per second.
  Step();
  const glm::vec3 from = jeep.transform().position();
  Step(50);
  const glm::vec3 moved = jeep.transform().position() - from;
  EXPECT_NEAR(moved.z, c.unitsPerSecond, 0.02f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Jeep, JeepSpeed,
                         ::testing::Values(SpeedCase{"DefaultAddedSpeed", 3.0f, 11.0f},
                                           SpeedCase{"OneSpeedUpgrade", 5.0f, 13.0f},
                                           SpeedCase{"NoAddedSpeed", 0.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JeepDriving, TheShippedJeepTakesTheDefaultSavedSpeed) {
  JeepController& jeep = Drive();
  EXPECT_FLOAT_EQ(jeep.addedMoveSpeedInCatchZone, 3.0f);
}

TEST_F(JeepDriving, TheLeastPushDrivesTheJeepThoughItWouldNotMoveTheKeeper) {
  JeepController& jeep = Drive();
  // A thumb moved 12 reference pixels up: deflection 0.08, inside the keeper's dead zone.
  const glm::vec2 start(600.0f, 2200.0f);
  testing_support::PointerGestures::Press(start);
  engine::Input::InjectPointer(start + glm::vec2(0.0f, -12.0f), true);
  Step();
  ASSERT_NEAR(glm::length(joystick->Direction()), 0.08f, 0.01f);
  const glm::vec3 from = jeep.transform().position();
  Step(50);
  // Speed scales with deflection: 0.08 of 11 is about 0.88 units in the second.
  EXPECT_NEAR(jeep.transform().position().z - from.z, 11.0f * glm::length(joystick->Direction()), 0.05f);
}

TEST_F(JeepDriving, AReversalTakesFifteenStepsAtTwelveDegreesEach) {
  JeepController& jeep = Drive();
  ASSERT_NEAR(TurnedBy(jeep), 0.0f, 0.01f);
  Hold(Key::S);
  Step();
  EXPECT_NEAR(TurnedBy(jeep), 12.0f, 0.05f);
  // 14 steps so far make 14 × 12 = 168 degrees; the fifteenth completes 180.
  Step(13);
  EXPECT_NEAR(TurnedBy(jeep), 168.0f, 0.05f) << "one step short";
  Step();
  EXPECT_NEAR(TurnedBy(jeep), 180.0f, 0.05f);
}

TEST_F(JeepDriving, WheelsSpinAboutTheirAxlesWhileDriving) {
  JeepController& jeep = Drive();
  ASSERT_EQ(jeep.wheelsTransform.size(), 4u);
  Hold(Key::W);
  Step(10);
  for (const auto& wheel : jeep.wheelsTransform) {
    const glm::quat turn = wheel->localRotation();
    // 580 degrees per second over 0.2 s is 116 degrees, short of the half turn beyond which the
    // angle would be ambiguous.
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 580.0f * 10 * 0.02f, 0.1f);
    // Only the line of the axle matters, so either sign of x is accepted.
    EXPECT_NEAR(std::abs(glm::axis(turn).x), 1.0f, 1e-4f);
  }
  const auto* look = jeep.GetComponentInChildren<engine::MeshRenderer>();
  const engine::Model& model = *look->model();
  const auto parts = look->partMatrices();
  // Matrices and model parts share their indices, which the FindPart lookups below rely on.
  ASSERT_EQ(parts.size(), model.parts.size());
  for (const char* part : {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"})
    EXPECT_NE(parts[model.FindPart(part)], glm::mat4(1.0f)) << part << " drawn turned";
  EXPECT_EQ(parts[model.FindPart("body")], glm::mat4(1.0f)) << "the body stays at rest";
  Hold(Key::W, false);
  const glm::quat resting = jeep.wheelsTransform[0]->localRotation();
  Step(10);
  EXPECT_EQ(jeep.wheelsTransform[0]->localRotation(), resting) << "no input, no spin";
}

TEST_F(JeepDriving, StandsStillUnlessRiddenInPlay) {
  CreateKeeperWithCatchZone();
  JeepController& jeep = PlaceParkedJeep(kParked);
  Play();
  Hold(Key::W);
  Step(25);
  EXPECT_EQ(jeep.transform().position(), kParked) << "nobody aboard";
  // Released before boarding, or the jeep would drive off during the steps Board runs.
  Hold(Key::W, false);
  Board(jeep);
  // Leaves the keeper aboard, so only the game's state can be what holds the jeep.
  game->SetState(Game::States::Home);
  Hold(Key::W);
  Step(25);
  EXPECT_EQ(jeep.transform().position(), kParked) << "at home";
}
