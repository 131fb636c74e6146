/*
 * Checks the follow camera rig: the cameras it resolves, the damping it applies as the game
 * changes state, and its timed shakes. The damping tests create a game controller and drive the
 * rig through SetState, while the shake tests call CamShake, advance the application and read the
 * noise gain on the virtual camera. Other cases cover a destroyed rig, shake numbers that are not
 * finite and a rig without a virtual camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/app/Application.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/time/Time.hpp"
#include "world/Cam.hpp"
#include "game/world/WorldFixture.hpp"

using namespace menagerie;
using engine::Application;
using engine::GameObject;

namespace {

// Must equal the damping stored in the World/FollowCamera template.
constexpr glm::vec3 kAuthoredDamping{0.35f, 0.5f, 0.35f};

class CamTest : public world_test::WorldTest {
protected:
  Cam& SpawnRig() {
    Cam* cam = Spawn("World/FollowCamera").GetComponent<Cam>();
    // A non-fatal check, because GoogleTest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_NE(cam, nullptr);
    return *cam;
  }
};

}  // namespace

TEST_F(CamTest, AuthoredRigResolvesItsCamerasAndReadsItsDamping) {
  Cam& cam = SpawnRig();
  ASSERT_TRUE(cam.klCamera && cam.cameraWorldUI && cam.vcam);
  EXPECT_EQ(cam.klCamera->tag(), "MainCamera");
  EXPECT_EQ(cam.baseDamping, kAuthoredDamping);
  EXPECT_EQ(KLBehaviour::CAM.get(), &cam);
}

TEST_F(CamTest, DampingIsZeroFromEachResetUntilPlayBegins) {
  using States = Game::States;
  Game& game = MakeGame();
  Cam& cam = SpawnRig();
  Application::Step(kFrame);  // the controller's start goes home, which resets
  EXPECT_EQ(cam.vcam->damping, glm::vec3(0.0f)) << "at start";
  struct Change { States to; glm::vec3 damping; };
  // Home zeroes the damping and Playing restores it. Lose follows Playing and keeps the authored
  // value, while Win follows Home and keeps zero, so neither of them changes the damping.
  for (Change c : {Change{States::Playing, kAuthoredDamping}, Change{States::Home, glm::vec3(0.0f)},
                   Change{States::Playing, kAuthoredDamping}, Change{States::Lose, kAuthoredDamping},
                   Change{States::Home, glm::vec3(0.0f)}, Change{States::Win, glm::vec3(0.0f)}}) {
    game.SetState(c.to);
    EXPECT_EQ(cam.vcam->damping, c.damping) << "after state " << static_cast<int>(c.to);
  }
  EXPECT_EQ(cam.baseDamping, kAuthoredDamping);
}

TEST_F(CamTest, ADestroyedCamIsNoLongerToldOfStates) {
  Game& game = MakeGame();
  Cam& cam = SpawnRig();
  engine::DestroyImmediate(cam.gameObject());
  game.SetState(Game::States::Playing);
  // The rig was the only listener, so its destruction must leave the count at zero.
  EXPECT_EQ(game.onStateChanged.listenerCount(), 0u);
}

TEST_F(CamTest, ShakeOfNumbersThatAreNotFiniteIsReportedAndIgnored) {
  Cam& cam = SpawnRig();
  // A valid one-second shake runs first. The two bad calls each log one error and must not replace
  // it: an accepted infinite time would keep the gain at 2 past the 1.1 seconds below.
  cam.CamShake(1.0f, 1.0f);
  cam.CamShake(std::nanf(""), 1.0f);
  cam.CamShake(2.0f, std::numeric_limits<float>::infinity());
  EXPECT_EQ(errors.size(), 2u);
  Application::Advance(1.1f, kFrame);
  EXPECT_EQ(cam.vcam->noiseAmplitudeGain, 0.0f);
}

TEST_F(CamTest, WithoutAVirtualCameraDampingChangesTouchNothing) {
  Game& game = MakeGame();
  // An unrelated virtual camera stands by as a witness: the bare rig must not pick it up from the
  // scene and change its damping or gain.
  auto& other = GameObject::Create("OtherVcam").AddComponent<engine::VirtualFollowCamera>();
  other.damping = glm::vec3(0.7f);
  auto& cam = GameObject::Create("BareCam").AddComponent<Cam>();
  game.SetState(Game::States::Home);
  game.SetState(Game::States::Playing);
  cam.SetDamping(glm::vec3(2.0f));
  cam.CamShake(3.0f, 0.1f);
  Application::Advance(0.2f, kFrame);
  EXPECT_EQ(other.damping, glm::vec3(0.7f));
  EXPECT_EQ(other.noiseAmplitudeGain, 0.0f);
  EXPECT_EQ(cam.baseDamping, glm::vec3(0.0f));
}

struct ShakeCase {
  const char* name;
  float intensity, time;
  // A second shake started `againAfter` seconds into the first (none when below 0).
  float againAfter, againIntensity, againTime;
  // Applied after the first shake has started; shakes run on game time, so 0 freezes them and 0.5
  // doubles their length in real time.
  float timeScale;
  float sampleAt;  // seconds of real time after the first shake
  float expectedGain;
};

class CamShakeTest : public CamTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(CamShakeTest, KeepsItsFullIntensityForItsTimeThenStopsAtOnce) {
  const ShakeCase& c = GetParam();
  Cam& cam = SpawnRig();
  cam.CamShake(c.intensity, c.time);
  engine::Time::SetTimeScale(c.timeScale);
  if (c.againAfter >= 0.0f) {
    Application::Advance(c.againAfter, kFrame);
    cam.CamShake(c.againIntensity, c.againTime);
    // The sample time counts from the first shake, so only the remainder is advanced: 0.7 - 0.3 =
    // 0.4 seconds.
    Application::Advance(c.sampleAt - c.againAfter, kFrame);
  } else {
    Application::Advance(c.sampleAt, kFrame);
  }
  EXPECT_FLOAT_EQ(cam.vcam->noiseAmplitudeGain, c.expectedGain);
}

// Samples lie just before or after an expected end. At half speed a 0.5 s shake lasts 1.0 real
// second and still has full gain at 0.96. A second shake started at 0.3 for 0.5 s ends at 0.8, so
// it holds at 0.7 and is over at 0.84. One started at 0.2 for 0.1 s ends at 0.3, although the
// first would have run to 1.0.
INSTANTIATE_TEST_SUITE_P(
    Shakes, CamShakeTest,
    ::testing::Values(ShakeCase{"FullGainJustBeforeItsEnd", 2.0f, 0.5f, -1, 0, 0, 1.0f, 0.48f, 2.0f},
                      ShakeCase{"StillAfterItsEnd", 2.0f, 0.5f, -1, 0, 0, 1.0f, 0.54f, 0.0f},
                      ShakeCase{"FrozenGameTimeKeepsShaking", 2.0f, 0.5f, -1, 0, 0, 0.0f, 2.0f, 2.0f},
                      ShakeCase{"HalfSpeedLastsTwiceAsLong", 2.0f, 0.5f, -1, 0, 0, 0.5f, 0.96f, 2.0f},
                      ShakeCase{"NewShakeTakesOverTheGain", 2.0f, 0.5f, 0.3f, 1.0f, 0.5f, 1.0f, 0.7f, 1.0f},
                      ShakeCase{"NewShakeRunsItsOwnTime", 2.0f, 0.5f, 0.3f, 1.0f, 0.5f, 1.0f, 0.84f, 0.0f},
                      ShakeCase{"ShorterNewShakeEndsEarlier", 2.0f, 1.0f, 0.2f, 3.0f, 0.1f, 1.0f, 0.34f, 0.0f},
                      ShakeCase{"NoTimeNoShake", 2.0f, 0.0f, -1, 0, 0, 1.0f, 0.1f, 0.0f},
                      ShakeCase{"NoTimeStopsARunningShake", 2.0f, 1.0f, 0.2f, 3.0f, 0.0f, 1.0f, 0.3f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });
