/*
 * Checks how virtual follow cameras drive the main camera: damping per axis, snapping, aiming,
 * priority and noise. FollowTest sets up one real camera and one target, and MakeFollow adds
 * virtual cameras that track the target at kOffset. The tests move the target or change a setting,
 * step the engine, and compare the real camera's position with target plus offset. Results appear
 * only after a step, and the first step places the camera without damping, so the damping tests
 * take one before they move the target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/VirtualFollowCamera.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

using testing_support::kFrame;
// Largest noise offset per axis at gain 1, in metres; the bound in the noise test is built from
// it.
constexpr float kShakeMetres = 0.2f;
const glm::vec3 kOffset(0.0f, 10.0f, -8.0f);

class FollowTest : public render_test::RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Seeded before anything is created, so every test starts from the same random state.
    Random::InitState(11);
    // Set again by each SetUp. The noise test restarts the engine midway, and pointers from before
    // that would be stale.
    camera = &MakeCamera();
    target = &GameObject::Create("Keeper").transform();
  }

  // The target stays at the origin until a test moves it, so an undamped camera sits exactly at
  // kOffset.
  VirtualFollowCamera& MakeFollow(glm::vec3 damping, int priority = 10) {
    auto& v = GameObject::Create("Follow").AddComponent<VirtualFollowCamera>();
    v.follow = target;
    v.followOffset = kOffset;
    v.damping = damping;
    v.priority = priority;
    return v;
  }

  glm::vec3 CameraPosition() const { return camera->transform().position(); }

  // A second of shake from a fresh seed: the camera's positions, and the virtual camera's own.
  std::vector<glm::vec3> ShakeRun(float gain, std::vector<glm::vec3>* unshaken = nullptr) {
    Random::InitState(99);
    // With zero damping and a still target, any departure from kOffset can only be noise.
    auto& v = MakeFollow(glm::vec3(0.0f));
    v.noiseAmplitudeGain = gain;
    v.noisePositionAmplitude = kShakeMetres;
    std::vector<glm::vec3> positions;
    for (int i = 0; i < 60; ++i) {
      Application::Step(kFrame);
      positions.push_back(CameraPosition());
      if (unshaken) unshaken->push_back(v.transform().position());
    }
    return positions;
  }

  Camera* camera = nullptr;
  Transform* target = nullptr;
};

}  // namespace

struct DampingCase {
  std::string name;
  glm::vec3 damping;
};

class FollowDamping : public FollowTest, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(FollowDamping, EachAxisClosesItsGapWithinItsDampingTime) {
  const glm::vec3 damping = GetParam().damping;
  MakeFollow(damping);
  Application::Step(kFrame);
  // Exact equality holds because the first frame places the camera directly instead of easing it
  // in.
  EXPECT_EQ(CameraPosition(), kOffset) << "the first frame starts on the target, without a swoop";

  const glm::vec3 jump(6.0f, 2.0f, -4.0f);
  target->SetPosition(jump);
  Application::Step(kFrame);
  const glm::vec3 goal = jump + kOffset;
  for (int axis = 0; axis < 3; ++axis) {
    const float gap = std::abs(CameraPosition()[axis] - goal[axis]);
    if (damping[axis] == 0.0f) {
      EXPECT_EQ(gap, 0.0f) << "axis " << axis << " snaps";
    } else {
      // One frame may not close more than half of the jump on a damped axis, which tells easing
      // from snapping.
      EXPECT_GT(gap, 0.5f * std::abs(jump[axis])) << "axis " << axis << " is still on its way";
    }
  }
  // At each axis' damping time at most 1% of its gap is left; after four times, nothing seen.
  const float longest = std::max({damping.x, damping.y, damping.z});
  // Measured one frame after the jump, which is why elapsed starts at kFrame and not at zero.
  const glm::vec3 firstGap = glm::abs(CameraPosition() - goal);
  float elapsed = kFrame;
  glm::bvec3 checked(false);
  // For MixedAxes the longest damping is 1.0 s, so this runs to 4 s, checking z at 0.25 s and y at
  // 1.0 s; x snaps and is skipped. For AllSnap the longest is 0 and the loop never runs.
  while (elapsed < 4.0f * longest) {
    Application::Step(kFrame);
    elapsed += kFrame;
    for (int axis = 0; axis < 3; ++axis) {
      // Each axis is checked once, on the first frame that reaches its damping time. The small
      // tolerance keeps rounding in the summed frame times from pushing that to a later frame.
      if (damping[axis] == 0.0f || checked[axis] || elapsed + 1e-4f < damping[axis]) continue;
      checked[axis] = true;
      const float gap = std::abs(CameraPosition()[axis] - goal[axis]);
      // One percent of the jump plus a little slack for rounding: the z jump of 4 may leave at
      // most 0.0404.
      EXPECT_LE(gap, 0.0101f * std::abs(jump[axis])) << "axis " << axis;
      EXPECT_LT(gap, firstGap[axis]) << "axis " << axis;
    }
  }
  EXPECT_LT(glm::length(CameraPosition() - goal), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Axes, FollowDamping,
                         ::testing::Values(DampingCase{"AllSnap", {0, 0, 0}}, DampingCase{"AllDamped", {0.5f, 0.5f, 0.5f}},
                                           DampingCase{"MixedAxes", {0.0f, 1.0f, 0.25f}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FollowTest, SnapSkipsTheDampingOnce) {
  auto& follow = MakeFollow({3.0f, 3.0f, 3.0f});
  Application::Step(kFrame);
  target->SetPosition({20.0f, 0.0f, 20.0f});
  // Called after the target has moved and before the step, so that step lands on the new goal
  // despite 3 s of damping.
  follow.Snap();
  Application::Step(kFrame);
  EXPECT_EQ(CameraPosition(), target->position() + kOffset);
  target->SetPosition({0.0f, 0.0f, 0.0f});
  Application::Step(kFrame);
  // The goal is back at x = 0 while the camera was at 20; still being beyond 15 after one frame
  // shows the snap did not last.
  EXPECT_GT(CameraPosition().x, 15.0f) << "damping is back after the snap";
}

TEST_F(FollowTest, DampingStandsStillWhileGameTimeIsStopped) {
  MakeFollow({0.5f, 0.5f, 0.5f});
  // Places the camera at kOffset before time stops; after that the target's move of 5 must not
  // show, however many frames run.
  Application::Step(kFrame);
  target->SetPosition({5.0f, 0.0f, 0.0f});
  Time::SetTimeScale(0.0f);
  Application::Advance(1.0f, kFrame);
  EXPECT_EQ(CameraPosition(), kOffset);
}

TEST_F(FollowTest, LooksAtItsLookAtTarget) {
  auto& follow = MakeFollow({0, 0, 0});
  Transform& pen = GameObject::Create("Pen").transform();
  pen.SetPosition({3.0f, 0.0f, 4.0f});
  follow.lookAt = &pen;
  Application::Step(kFrame);
  const glm::vec3 towards = glm::normalize(pen.position() - CameraPosition());
  // A dot product above 0.9999 allows less than one degree between the view direction and the line
  // to the pen.
  EXPECT_GT(glm::dot(camera->transform().forward(), towards), 0.9999f);
}

TEST_F(FollowTest, TheHighestPriorityDrivesTheCameraAndOthersKeepTracking) {
  auto& low = MakeFollow({0, 0, 0}, 5);
  auto& high = MakeFollow({0, 0, 0}, 20);
  high.followOffset = {0.0f, 30.0f, 0.0f};
  Application::Step(kFrame);
  EXPECT_EQ(VirtualFollowCamera::Live(), &high);
  EXPECT_EQ(CameraPosition(), glm::vec3(0.0f, 30.0f, 0.0f));
  EXPECT_EQ(low.transform().position(), kOffset) << "the standby camera still follows";

  // Disabling the live camera hands over to the next priority on the following step. As low
  // tracked all along, the view is at kOffset at once.
  high.SetEnabled(false);
  Application::Step(kFrame);
  EXPECT_EQ(CameraPosition(), kOffset);

  // Same priority as low, and high is still disabled, so only the order of enabling decides.
  auto& tie = MakeFollow({0, 0, 0}, 5);
  tie.followOffset = {1.0f, 1.0f, 1.0f};
  Application::Step(kFrame);
  EXPECT_EQ(CameraPosition(), glm::vec3(1.0f)) << "among equals the one enabled last is live";
}

TEST_F(FollowTest, NoiseShakesTheViewWithinItsAmplitudeAndRepeatsWithTheSeed) {
  std::vector<glm::vec3> base;
  const auto shaken = ShakeRun(2.0f, &base);
  // Each axis may move by gain times amplitude, 2 × 0.2 = 0.4 m; with all three at their limit the
  // offset is 0.4 × √3, about 0.69 m.
  const float bound = 2.0f * kShakeMetres * std::sqrt(3.0f);
  float largest = 0.0f;
  for (std::size_t i = 0; i < shaken.size(); ++i) {
    EXPECT_EQ(base[i], kOffset) << "the virtual camera's own pose stays unshaken";
    largest = std::max(largest, glm::length(shaken[i] - base[i]));
  }
  // A lower limit as well, or a camera that never shook would pass.
  EXPECT_GT(largest, 0.02f);
  EXPECT_LE(largest, bound);

  // Restarts the engine by hand so each run begins with a new camera and target and no older
  // virtual camera. Every TearDown is paired with a SetUp, because the test framework calls
  // TearDown once more at the end.
  TearDown();
  SetUp();
  EXPECT_EQ(ShakeRun(2.0f), shaken) << "the same seed shakes the same way";
  TearDown();
  SetUp();
  for (const glm::vec3& p : ShakeRun(0.0f)) EXPECT_EQ(p, kOffset) << "gain 0 holds still";
}

TEST_F(FollowTest, ShakeOnTheCameraObjectItselfDoesNotCreepIntoTheFollow) {
  // Here the follow sits on the camera's own object, so the shaken pose is written to the
  // transform it also moves. If damping started from that pose, the noise would feed back and
  // build up; dampedPosition must therefore stay at kOffset for all 120 frames.
  auto& v = camera->gameObject().AddComponent<VirtualFollowCamera>();
  v.follow = target;
  v.followOffset = kOffset;
  v.damping = glm::vec3(0.5f);
  v.noiseAmplitudeGain = 3.0f;
  for (int i = 0; i < 120; ++i) {
    Application::Step(kFrame);
    ASSERT_LT(glm::length(v.dampedPosition() - kOffset), 1e-5f) << "frame " << i;
  }
  // Confirms that noise was active, without which the loop above would prove nothing.
  EXPECT_GT(glm::length(CameraPosition() - kOffset), 1e-3f) << "the view itself shakes";
}
