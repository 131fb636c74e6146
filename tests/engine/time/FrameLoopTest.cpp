/*
 * Checks how frame time is turned into fixed steps and into the scaled and unscaled clocks. Each
 * test sets the time scale first, then drives frames with Application::Advance, and reads either
 * the Counter component's tallies or the Time values left by the last frame.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
  int fixed = 0;
  int frames = 0;
  float lastFixedDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    // Read inside the callback, because deltaTime has to report the fixed step here and not the
    // length of the frame.
    lastFixedDelta = Time::deltaTime();
  }
  void Update() override { ++frames; }
};

class FrameLoopTest : public testing_support::EngineTest {};

}  // namespace

struct FixedCase {
  float frame;
  float seconds;
  float timeScale;
  int fixedSteps;
};

class FixedSteps : public testing_support::EngineTest, public ::testing::WithParamInterface<FixedCase> {};

// The expected count is scaled seconds over the fixed step. With 0.05 s frames, 20 frames carry
// 2.5 steps each, so the half step left over must pass to the next frame to reach 50.
TEST_P(FixedSteps, FixedStepsAccumulateFromScaledTime) {
  const auto c = GetParam();
  auto& counter = GameObject::Create("C").AddComponent<Counter>();
  Time::SetTimeScale(c.timeScale);
  Application::Advance(c.seconds, c.frame);
  EXPECT_EQ(counter.fixed, c.fixedSteps);
  // With no fixed step run, lastFixedDelta still holds its initial 0.
  if (c.fixedSteps > 0) {
    EXPECT_FLOAT_EQ(counter.lastFixedDelta, Time::fixedDeltaTime);
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(FixedCase{0.02f, 1.0f, 1.0f, 50}, FixedCase{1.0f / 60, 1.0f, 1.0f, 50},
                                           FixedCase{0.01f, 1.0f, 1.0f, 50}, FixedCase{0.05f, 1.0f, 1.0f, 50},
                                           FixedCase{0.02f, 1.0f, 0.5f, 25}, FixedCase{0.02f, 1.0f, 0.0f, 0},
                                           // a 1 s frame only advances the game by a third of a second
                                           FixedCase{1.0f, 1.0f, 1.0f, 16}));

TEST_F(FrameLoopTest, TimeAdvancesScaledAndUnscaled) {
  Time::SetTimeScale(0.5f);
  // Ten frames of 0.1 s: the scaled clock gains 0.05 per frame and ends at 0.5, the unscaled one
  // at 1.0.
  Application::Advance(1.0f, 0.1f);
  EXPECT_NEAR(Time::time(), 0.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  EXPECT_EQ(Time::frameCount(), 10);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "a negative scale is refused";
}
