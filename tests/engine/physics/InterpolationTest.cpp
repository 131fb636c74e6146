/*
 * Checks that a body with interpolation on is drawn moving smoothly between fixed physics steps
 * without changing where the physics takes it. MakeWalker builds a capsule body that StepWalker
 * drives from FixedUpdate, and the tests advance the application at chosen frame rates and read
 * the transform after the frames. Walkers with and without interpolation are compared for still
 * frames and distance covered. The remaining tests move an interpolated body by hand and parent
 * one interpolated body to another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.hpp"
#include "PhysicsTestSupport.hpp"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

/// Walks its body along +x with MovePosition every fixed step, as the keeper's movement does.
class StepWalker : public Behaviour {
public:
  float speed = 6.0f;
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    // The target is built on the transform's position, so a drawn position lagging behind the
    // body, if read here, would shorten every step.
    body->MovePosition(transform().position() + glm::vec3(speed * Time::fixedDeltaTime, 0.0f, 0.0f));
  }
};

struct WalkingBody {
  Rigidbody* body;
  StepWalker* walker;
};

WalkingBody MakeWalker(bool interpolate) {
  auto& object = GameObject::Create("Walker");
  // Inactive until the interpolate flag, collider and walker are all set, so the body goes live
  // fully configured.
  object.SetActive(false);
  auto& body = object.AddComponent<Rigidbody>();
  body.interpolate = interpolate;
  object.AddComponent<CapsuleCollider>().radius = 0.4f;
  auto& walker = object.AddComponent<StepWalker>();
  object.SetActive(true);
  return {&body, &walker};
}

/// The x drawn at the end of each of `frames` frames of `seconds`.
std::vector<float> Drawn(const WalkingBody& walk, int frames, float seconds) {
  std::vector<float> xs;
  for (int i = 0; i < frames; ++i) {
    Application::Step(seconds);
    xs.push_back(walk.body->transform().position().x);
  }
  return xs;
}

// Counts frames drawn at exactly the same x as the one before; fewer than two frames give 0.
int StillFrames(const std::vector<float>& xs) {
  int still = 0;
  for (std::size_t i = 1; i < xs.size(); ++i) still += xs[i] == xs[i - 1] ? 1 : 0;
  return still;
}

}  // namespace

TEST_F(PhysicsTest, AnInterpolatedBodyMovesOnEveryFrameAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    const WalkingBody plain = MakeWalker(false);
    const WalkingBody smooth = MakeWalker(true);
    // Five metres aside in z, so the two capsules of radius 0.4 never touch.
    smooth.body->transform().SetPosition({0.0f, 0.0f, 5.0f});
    Application::Step(1.0f / fps);
    const std::vector<float> plainX = Drawn(plain, static_cast<int>(fps), 1.0f / fps);
    const std::vector<float> smoothX = Drawn(smooth, static_cast<int>(fps), 1.0f / fps);
    // At 60 fps about 50 steps serve 60 frames, leaving some without one; at 30 fps every frame
    // has a step, so nothing need stand still.
    if (fps > 50.0f) {
      EXPECT_GT(StillFrames(plainX), 0) << fps << " fps: drawn at the physics rate it stands still in some frames";
    }
    EXPECT_EQ(StillFrames(smoothX), 0) << fps << " fps";
    // Drawn at most one step behind the body, never ahead of it.
    const float step = smooth.walker->speed * Time::fixedDeltaTime;
    for (std::size_t i = 1; i < smoothX.size(); ++i) {
      EXPECT_GT(smoothX[i], smoothX[i - 1]) << fps << " fps, frame " << i;
      // At 60 fps the even advance is 0.12 * 50 / 60 = 0.1 m a frame, and the factor 1.5 allows
      // 0.15 m.
      EXPECT_LE(smoothX[i] - smoothX[i - 1], step * (50.0f / fps) * 1.5f + 1e-4f) << fps << " fps, frame " << i;
    }
    Application::Reset();
  }
}

TEST_F(PhysicsTest, DrawingBetweenStepsDoesNotSlowTheBodyDown) {
  const WalkingBody plain = MakeWalker(false);
  const WalkingBody smooth = MakeWalker(true);
  smooth.body->transform().SetPosition({0.0f, 0.0f, 5.0f});
  Application::Advance(2.0f, 1.0f / 60.0f);
  // Both walked 100 fixed steps; the smooth one is drawn up to a step behind.
  const float step = smooth.walker->speed * Time::fixedDeltaTime;
  // 100 steps of 6 * 0.02 = 0.12 m make 12 m.
  EXPECT_NEAR(plain.body->transform().position().x, 12.0f, 1e-3f);
  EXPECT_NEAR(smooth.body->transform().position().x, 12.0f, step + 1e-3f);
  EXPECT_LE(smooth.body->transform().position().x, 12.0f + 1e-3f);
}

TEST_F(PhysicsTest, AMoveByCodeBetweenFramesStandsAndTeleportsAnInterpolatedBody) {
  const WalkingBody smooth = MakeWalker(true);
  Application::Advance(0.5f, 1.0f / 60.0f);
  // The walker still calls MovePosition each step, but now towards where it already stands.
  smooth.walker->speed = 0.0f;
  smooth.body->transform().SetPosition({-20.0f, 0.0f, 3.0f});
  Application::Advance(0.5f, 1.0f / 60.0f);
  EXPECT_NEAR(smooth.body->transform().position().x, -20.0f, 1e-4f);
  EXPECT_NEAR(smooth.body->transform().position().z, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, ARiderOnAnInterpolatedBodyKeepsItsSeat) {
  // A kinematic keeper parented to a driven jeep, both drawn between steps: placing one must not
  // shift the other, frame after frame.
  const WalkingBody jeep = MakeWalker(true);
  auto& rider = GameObject::Create("Rider");
  rider.SetActive(false);
  auto& seat = rider.AddComponent<Rigidbody>();
  seat.isKinematic = true;
  seat.interpolate = true;
  rider.AddComponent<CapsuleCollider>().radius = 0.3f;
  rider.transform().SetParent(&jeep.body->transform(), false);
  // One metre exceeds the two radii, 0.4 + 0.3, so the capsules do not overlap.
  rider.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  rider.SetActive(true);
  for (int frame = 0; frame < 240; ++frame) {
    Application::Step(1.0f / 60.0f);
    const glm::vec3 offset = rider.transform().position() - jeep.body->transform().position();
    // The tolerance is a sixth of the jeep's 0.12 m step, so a rider drawn one step off fails.
    ASSERT_NEAR(offset.x, 0.0f, 0.02f) << "frame " << frame;
    ASSERT_NEAR(offset.z, 1.0f, 0.02f) << "frame " << frame;
  }
}
