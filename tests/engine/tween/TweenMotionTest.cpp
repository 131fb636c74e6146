/*
 * Checks where jumps, rotations, transform tweens, generic value tweens and number counters stand
 * at chosen frames and at their end. A case starts a tween, steps a number of 1/60 s frames
 * through the fixture and compares the value with one worked out by hand, so 15 frames are a
 * quarter of a 1 s tween. Values on the way are compared with a tolerance, while many end values
 * are compared exactly, because a finished tween must land on its target without a rounding error.
 * Rotations go through YawOf when the direction matters and AngleBetween when only the pose does.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;
using tween_test::TweenTest;

namespace {

using tween_test::OutQuad;

/// Heading about +y in degrees, from the forward axis.
float YawOf(const Transform& t) {
  const glm::vec3 f = t.forward();
  // +z reads as 0 and +x as 90. The result stays within -180..180, so a heading of 210 reads as
  // -150.
  return glm::degrees(std::atan2(f.x, f.z));
}

/// Angle in degrees between two rotations.
float AngleBetween(glm::quat a, glm::quat b) {
  // q and -q are the same rotation, hence the abs; the min keeps a dot product rounded above 1
  // from making acos return NaN. One float step below 1 already reads as about 0.04 degrees, which
  // a limit of 0.05 lets through and one of 0.01 does not.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class TweenJump : public TweenTest {};

TEST_F(TweenJump, HopsPeakAtTheJumpHeightAndLandExactlyOnTheTarget) {
  const glm::vec3 start(1, 0, -1), end(5, 0, 3);
  Transform& t = NewObject(start);
  // Height 2, two hops, 1 s in total.
  Tweens::Jump(t, end, 2.0f, 2, 1.0f);
  std::vector<glm::vec3> path;
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    // Index i holds frame i + 1, so path[14] is frame 15, at 0.25 s.
    path.push_back(t.position());
  }
  // Two hops of half a second: tops at 0.25 s and 0.75 s, ground at 0.5 s.
  EXPECT_NEAR(path[14].y, 2.0f, 1e-3f);
  EXPECT_NEAR(path[44].y, 2.0f, 1e-3f);
  EXPECT_NEAR(path[29].y, 0.0f, 1e-3f);
  for (const glm::vec3& p : path) EXPECT_LE(p.y, 2.0f + 1e-4f);
  // Along the ground it follows the default ease.
  EXPECT_NEAR(path[29].x, start.x + 4.0f * OutQuad(0.5), 1e-3f);
  // At half time the ease is at 0.75, so z is -1 + 4 * 0.75 = 2. The hops keep to plain time, or
  // their tops would not fall at 0.25 s and 0.75 s.
  EXPECT_NEAR(path[29].z, start.z + 4.0f * OutQuad(0.5), 1e-3f);
  EXPECT_EQ(path.back(), end);
}

// These coordinates have no exact float form, so start plus difference may miss the end by a
// rounding. The exact comparison after 36 frames (0.6 s) holds only if the end itself is written.
TEST_F(TweenJump, LandsOnATargetAtAnotherHeight) {
  Transform& t = NewObject(glm::vec3(0.3f, 0.1f, 0.7f));
  const glm::vec3 end(-2.9f, 1.3f, 0.2f);
  Tweens::Jump(t, end, 0.75f, 3, 0.6f).SetEase(EaseType::InOutSine);
  Frames(36);
  EXPECT_EQ(t.position(), end);
}

class TweenRotate : public TweenTest {};

TEST_F(TweenRotate, TakesTheShortWayToTheTarget) {
  Transform& t = NewObject();
  const glm::quat target = Transform::FromEuler(glm::vec3(0, 270, 0));  // = -90 the short way
  Tweens::Rotate(t, target, 1.0f).SetEase(EaseType::Linear);
  Frames(30);
  // Half of -90. Going the long way round would read 135 here.
  EXPECT_NEAR(YawOf(t), -45.0f, 0.01f);
  Frames(30);
  EXPECT_LT(AngleBetween(t.rotation(), target), 0.01f);
}

// Two whole turns end in the starting pose, which a tween that never moved would also show. The
// test therefore adds up the turn frame by frame.
TEST_F(TweenRotate, RotateBySpinsThroughWholeTurnsAndEndsWhereItBegan) {
  Transform& t = NewObject();
  t.SetEulerAngles(glm::vec3(0, 30, 0));
  const glm::quat begin = t.rotation();
  Tweens::RotateBy(t, glm::vec3(0, 720, 0), 1.0f).SetEase(EaseType::Linear);
  float turned = 0.0f;
  float last = YawOf(t);
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    float step = YawOf(t) - last;
    if (step > 180) step -= 360;  // unwrap: a frame turns 12 degrees
    // From 174 the next heading, 186, reads as -174: the raw step is -348, and adding 360 gives
    // back the 12 degrees. This works as long as a frame turns less than 180.
    if (step < -180) step += 360;
    turned += step;
    last = YawOf(t);
    if (frame == 15) {
      EXPECT_NEAR(YawOf(t), -150.0f, 0.01f) << "a quarter: 180 degrees on";
    }
  }
  EXPECT_NEAR(turned, 720.0f, 0.05f);
  EXPECT_LT(AngleBetween(t.rotation(), begin), 0.05f);
}

// An incremental loop starts where the last one ended, 60 degrees further on: 2.5 loops give 150,
// three give 180.
TEST_F(TweenRotate, IncrementalRotationKeepsTurning) {
  Transform& t = NewObject();
  Tweens::Rotate(t, Transform::FromEuler(glm::vec3(0, 60, 0)), 0.5f)
      .SetEase(EaseType::Linear)
      .SetLoops(3, LoopType::Incremental);
  Frames(75);  // two and a half loops
  EXPECT_NEAR(YawOf(t), 150.0f, 0.05f);
  Frames(15);
  // Compared as a pose, since a yaw at the half turn may read as 180 or -180.
  EXPECT_LT(AngleBetween(t.rotation(), Transform::FromEuler(glm::vec3(0, 180, 0))), 0.05f);
}

class TweenTransformValues : public TweenTest {};

TEST_F(TweenTransformValues, LocalMoveAndScaleWorkInTheParentsSpace) {
  Transform& parent = NewObject(glm::vec3(10, 0, 0));
  parent.SetLocalScale(glm::vec3(2));
  Transform& child = GameObject::Create("Child", &parent).transform();
  Tweens::MoveLocal(child, glm::vec3(0, 0, 4), 0.5f);
  Tweens::Scale(child, glm::vec3(3, 1, 0.5f), 0.5f).SetEase(EaseType::Linear);
  Frames(15);
  // Halfway, x has gone from 1 to 2 on its way to 3, and z from 1 to 0.75 on its way to 0.5.
  EXPECT_NEAR(child.localScale().x, 2.0f, 1e-3f);
  EXPECT_NEAR(child.localScale().z, 0.75f, 1e-3f);
  Frames(15);
  EXPECT_EQ(child.localPosition(), glm::vec3(0, 0, 4));
  // The parent's scale of 2 doubles the local 4, and its position adds 10 on x only.
  EXPECT_NEAR(child.position().z, 8.0f, 1e-4f);
  EXPECT_NEAR(child.position().x, 10.0f, 1e-4f);
  EXPECT_EQ(child.localScale(), glm::vec3(3, 1, 0.5f));
}

TEST_F(TweenTransformValues, HeightTweensLeaveTheOtherAxesToWhatElseMovesTheTransform) {
  Transform& parent = NewObject(glm::vec3(0, 5, 0));
  Transform& bobbing = GameObject::Create("Bobbing", &parent).transform();
  Transform& floating = NewObject(glm::vec3(0, 1, 0));
  Tweens::MoveLocalY(bobbing, 2.0f, 0.5f).SetEase(EaseType::Linear);
  Tweens::MoveY(floating, 3.0f, 0.5f).SetEase(EaseType::Linear);
  Frames(15);
  // Walked sideways halfway through: the height tweens must not put them back.
  bobbing.SetLocalPosition(bobbing.localPosition() + glm::vec3(4, 0, -1));
  // Both objects are moved on x and z only. A tween that wrote back a whole position stored at its
  // start would undo this in the next frame.
  floating.Translate(glm::vec3(-2, 0, 6));
  Frames(15);
  EXPECT_EQ(bobbing.localPosition(), glm::vec3(4, 2, -1));
  // The parent's height of 5 plus the local end of 2.
  EXPECT_NEAR(bobbing.position().y, 7.0f, 1e-4f);
  EXPECT_NEAR(floating.position().x, -2.0f, 1e-4f);
  EXPECT_NEAR(floating.position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(floating.position().z, 6.0f, 1e-4f);
}

TEST_F(TweenTransformValues, GenericTweensDriveAnyValue) {
  Transform& owner = NewObject();
  // The getters and setters refer to these locals, so they must stay alive while the tweens run;
  // the tweens end at frame 60, inside this test.
  glm::vec2 anchored(0, 100);
  glm::vec3 offset(1);
  glm::vec4 colour(1, 1, 1, 0);
  float fill = 1.0f;
  Tweens::To(owner, [&] { return anchored; }, [&](glm::vec2 v) { anchored = v; },
             glm::vec2(40, -100), 1.0f)
      .SetEase(EaseType::Linear);
  Tweens::To(owner, [&] { return offset; }, [&](glm::vec3 v) { offset = v; }, glm::vec3(3), 1.0f)
      .SetEase(EaseType::Linear);
  Tweens::Color(owner, [&] { return colour; }, [&](glm::vec4 c) { colour = c; },
                glm::vec4(0.2f, 0.6f, 1.0f, 1.0f), 1.0f)
      .SetEase(EaseType::Linear);
  Tweens::To(owner, [&] { return fill; }, [&](float f) { fill = f; }, 0.0f, 1.0f)
      .SetEase(EaseType::Linear);
  // A quarter of the way: anchored.y is 100 - 200 * 0.25 = 50 and colour.r is 1 - 0.8 * 0.25 =
  // 0.8. Alpha is blended like the other channels.
  Frames(15);
  EXPECT_NEAR(anchored.x, 10.0f, 1e-3f);
  EXPECT_NEAR(anchored.y, 50.0f, 1e-3f);
  EXPECT_NEAR(offset.z, 1.5f, 1e-3f);
  EXPECT_NEAR(colour.r, 0.8f, 1e-4f);
  EXPECT_NEAR(colour.g, 0.9f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.25f, 1e-4f);
  EXPECT_NEAR(fill, 0.75f, 1e-4f);
  Frames(45);
  EXPECT_EQ(colour, glm::vec4(0.2f, 0.6f, 1.0f, 1.0f));
  EXPECT_EQ(anchored, glm::vec2(40, -100));
  EXPECT_EQ(fill, 0.0f);
}

// `from` may lie above `to`, and either may be negative.
struct CounterCase {
  const char* name;
  std::int64_t from, to;
  bool separators;
  int frame;  // of a linear 1 s count
  const char* text;
};

class TweenCounter : public TweenTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(TweenCounter, ShowsTheWholeNumberAtChosenTimes) {
  const CounterCase& c = GetParam();
  Transform& label = NewObject();
  // Matches no expected text, so a callback that never runs fails the case.
  std::string shown = "unset";
  Tweens::Counter(label, c.from, c.to, 1.0f, [&](const std::string& s) { shown = s; }, c.separators)
      .SetEase(EaseType::Linear);
  Frames(c.frame);
  EXPECT_EQ(shown, c.text);
}

// The value is linear in time, then rounded: NegativeQuarter is -10000 + 20000 * 0.25 = -5000,
// CountsDown is 500 - 400 * 0.75 = 200. RoundsToNearest reaches 1.67 after one frame and shows 2,
// where cutting off would show 1.
INSTANTIATE_TEST_SUITE_P(
    TweenCounterTexts, TweenCounter,
    testing::Values(CounterCase{"HalfwayWithSeparators", 0, 10000, true, 30, "5,000"},
                    CounterCase{"HalfwayWithout", 0, 10000, false, 30, "5000"},
                    CounterCase{"EndWithSeparators", 0, 12345, true, 60, "12,345"},
                    CounterCase{"EndWithout", 0, 12345, false, 60, "12345"},
                    CounterCase{"Millions", 1000000, 2000000, true, 60, "2,000,000"},
                    CounterCase{"ShortNumbersHaveNoSeparator", 0, 999, true, 60, "999"},
                    CounterCase{"NegativeQuarter", -10000, 10000, true, 15, "-5,000"},
                    CounterCase{"NegativeEnd", 0, -1234567, true, 60, "-1,234,567"},
                    CounterCase{"NegativeWithout", 0, -1234567, false, 60, "-1234567"},
                    CounterCase{"CountsDown", 500, 100, true, 45, "200"},
                    CounterCase{"RoundsToNearest", 0, 100, false, 1, "2"}),
    [](const testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

// Sixty frames give four writes. The first frame, at 0.05, still writes "0", as nothing has been
// shown yet; after that only a new rounded number is written.
TEST_F(TweenCounter, WritesOnlyWhenTheNumberChanges) {
  Transform& label = NewObject();
  std::vector<std::string> writes;
  Tweens::Counter(label, 0, 3, 1.0f, [&](const std::string& s) { writes.push_back(s); }, true)
      .SetEase(EaseType::Linear);
  Frames(60);
  EXPECT_EQ(writes, (std::vector<std::string>{"0", "1", "2", "3"}));
}

}  // namespace
