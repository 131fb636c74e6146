/*
 * Drives an Animator through its parameters and rule list, then checks the values, the chosen
 * clip, the clip time and the logged errors. Most tests take the animator from Keeper(), set
 * parameters, and step the application, since the clip is read after a frame has run. The damping
 * tests need no frames: they pass their own delta time to SetFloat and compare the result with the
 * closed formula in Spring. The last two tests cover rules that name unknown things and an
 * animator built from resource files. Errors logged along the way collect in the fixture's errors
 * list, so tests with valid input also check that it stayed empty.
 */
#include <gtest/gtest.h>

#include "AnimatorTestSupport.hpp"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using anim_test::AnimatorTest;
using anim_test::kFrame;

namespace {

// The exact critically damped spring from rest at 0 towards 1: x(t) = 1 - (1 + wt) e^(-wt),
// w = 2 / dampTime.
float Spring(float dampTime, float t) {
  // With dampTime 0.5 the rate is 4 per second, so at t = 0.5 wt is 2 and the result is 1 -
  // 3e^(-2), about 0.594. dampTime must not be zero here, because it is the divisor.
  const float wt = 2.0f / dampTime * t;
  return 1.0f - (1.0f + wt) * std::exp(-wt);
}

}  // namespace

TEST_F(AnimatorTest, DampedFloatFollowsACriticallyDampedSpring) {
  struct Case {
    float dampTime;
    float deltaTime;
    float at;
  };
  // The cases vary damp time and frame length separately, so a spring that depends on the frame
  // rate would miss the curve in some of them. They sample it early (wt = 1, about 0.26), midway
  // (wt = 2, about 0.59) and near the target (wt = 6, about 0.98).
  const Case cases[] = {{0.5f, kFrame, 0.25f}, {0.5f, kFrame, 0.5f}, {0.5f, kFrame, 1.0f},
                        {0.2f, 1.0f / 30.0f, 0.2f}, {1.0f, 0.02f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dampTime " << c.dampTime << " dt " << c.deltaTime << " at " << c.at);
    // Keeper() is called after the reset, so each case damps a newly made Speed that starts at 0
    // with no speed left from the case before.
    Application::Reset();
    Animator& a = Keeper();
    // Rounding rather than truncating keeps the step count right when the float quotient falls
    // just under a whole number: 0.2 / (1/30) must give 6 steps, not 5.
    const int steps = static_cast<int>(std::lround(c.at / c.deltaTime));
    for (int i = 0; i < steps; ++i) a.SetFloat("Speed", 1.0f, c.dampTime, c.deltaTime);
    EXPECT_NEAR(a.GetFloat("Speed"), Spring(c.dampTime, c.at), 0.01f);
  }
}

TEST_F(AnimatorTest, DampingEdgeCases) {
  Animator& a = Keeper();
  a.AddParameter("Turn", AnimatorParameterType::Float);
  a.SetFloat("Speed", 1.0f, 0.0f, kFrame);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.0f) << "no damp time: at once";

  // Each parameter has its own spring: damping Turn now starts from rest.
  a.SetFloat("Speed", 0.0f);
  // These 15 frames leave Speed's spring in motion. If Turn shared that motion, it would start
  // with a push and end its 30 frames above the expected 0.594.
  for (int i = 0; i < 15; ++i) a.SetFloat("Speed", 1.0f, 0.5f, kFrame);
  for (int i = 0; i < 30; ++i) a.SetFloat("Turn", 1.0f, 0.5f, kFrame);
  EXPECT_NEAR(a.GetFloat("Turn"), Spring(0.5f, 0.5f), 0.01f);

  // A frame far longer than the damp time lands on the target, never past it.
  a.SetFloat("Turn", 0.0f);
  // One step of 1/3 s at dampTime 0.05 gives wt of about 13.3, where the exact curve is within
  // 0.0001 of the target. The bounds are looser than that, so an approximation passes as long as
  // it does not overshoot.
  a.SetFloat("Turn", 1.0f, 0.05f, 1.0f / 3.0f);
  EXPECT_LE(a.GetFloat("Turn"), 1.0f);
  EXPECT_GT(a.GetFloat("Turn"), 0.9f);

  // A plain set drops the spring's speed: damping again starts from rest.
  a.SetFloat("Turn", 0.0f);
  // Turn was near 1 before the plain set. Reaching the same 0.594 as a first run shows that both
  // the value and the motion were cleared.
  for (int i = 0; i < 30; ++i) a.SetFloat("Turn", 1.0f, 0.5f, kFrame);
  EXPECT_NEAR(a.GetFloat("Turn"), Spring(0.5f, 0.5f), 0.01f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimatorTest, ParametersKeepTheirValuesByType) {
  Animator& a = Keeper();
  a.SetInteger("Mood", 7);
  a.SetBool("Sitting", true);
  a.SetFloat("Speed", 2.5f);
  EXPECT_EQ(a.GetInteger("Mood"), 7);
  EXPECT_TRUE(a.GetBool("Sitting"));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
  // The second declaration asks for Bool. If it replaced the first, the GetFloat below would hit a
  // type mismatch, log an error and lose the 2.5.
  a.AddParameter("Speed", AnimatorParameterType::Bool);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f) << "declaring a name again keeps the first";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimatorTest, UnknownOrMistypedNamesAreLoggedOnceEach) {
  Animator& a = Keeper();
  // Each pass makes six bad calls, so three passes make 18, yet four messages are expected. The
  // two SetFloat forms and GetFloat share a single report for 'Sped', and the other three names
  // are reported once each.
  for (int i = 0; i < 3; ++i) {
    a.SetFloat("Sped", 1.0f);
    a.SetFloat("Sped", 1.0f, 0.1f, kFrame);
    EXPECT_FLOAT_EQ(a.GetFloat("Sped"), 0.0f);
    a.SetTrigger("Jumpp");
    a.SetFloat("Sitting", 1.0f);  // a Bool
    EXPECT_EQ(a.GetInteger("Speed"), 0);  // a Float
  }
  // An assert, because the lines below index errors[0] to errors[3] and must not run on a shorter
  // list. The order is that of the first bad call for each name.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("'Sped'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Keeper"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("'Jumpp'"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("Bool parameter, not a Float"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("Float parameter, not a Int"), std::string::npos) << errors[3];
  EXPECT_FALSE(a.GetBool("Sitting")) << "the mistyped set changed nothing";
}

// Rules are tried in list order, so position is priority. With Sitting true, Mood 2 and Speed 6,
// the rules for Sit, Happy and Run all match and Sit wins by coming first. Greater is strict: at
// Speed 4.0 the Run rule fails and Walk, with its 0.1 threshold, is taken. Idle has no rule and is
// what remains when nothing matches.
TEST_F(AnimatorTest, FirstMatchingRulePicksTheClip) {
  struct Case {
    const char* name;
    float speed;
    bool sitting;
    int mood;
    const char* clip;
  };
  const Case cases[] = {
      {"at rest", 0.0f, false, 0, "Idle"},  {"strolling", 1.0f, false, 0, "Walk"},
      {"running", 6.0f, false, 0, "Run"},   {"on the threshold", 4.0f, false, 0, "Walk"},
      {"sitting wins", 6.0f, true, 2, "Sit"}, {"happy over running", 6.0f, false, 2, "Happy"},
  };
  Animator& a = Keeper();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One animator serves all the cases, so each case sets all three parameters and nothing
    // carries over from the one before.
    a.SetFloat("Speed", c.speed);
    a.SetBool("Sitting", c.sitting);
    a.SetInteger("Mood", c.mood);
    Application::Step(kFrame);
    EXPECT_EQ(a.currentClip(), c.clip);
  }
}

TEST_F(AnimatorTest, ClipTimeFollowsGameTimeAndRestartsWithANewClip) {
  Animator& a = Keeper();
  a.SetFloat("Speed", 1.0f);
  Application::Step(kFrame);
  ASSERT_EQ(a.currentClip(), "Walk");
  EXPECT_FLOAT_EQ(a.clipTime(), 0.0f);
  // The step before this chose Walk and left its time at 0, so the clip time now equals the time
  // advanced. The second advance runs at half scale and adds 0.5, giving 1.5.
  Application::Advance(1.0f, kFrame);
  EXPECT_NEAR(a.clipTime(), 1.0f, 1e-3f);
  Time::SetTimeScale(0.5f);
  Application::Advance(1.0f, kFrame);
  EXPECT_NEAR(a.clipTime(), 1.5f, 1e-3f);
  Time::SetTimeScale(1.0f);

  a.SetFloat("Speed", 6.0f);
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Run");
  EXPECT_FLOAT_EQ(a.clipTime(), 0.0f);
  // Speed 5 is still above Run's threshold of 4, so the same rule matches. Changing a parameter
  // does not restart the clip, only a change of clip does here.
  a.SetFloat("Speed", 5.0f);  // still running: the clip goes on
  Application::Advance(0.5f, kFrame);
  EXPECT_NEAR(a.clipTime(), 0.5f, 1e-3f);
}

// Keeper() gives Jump a length of 0.5 s, and the advances are chosen around it: 0.4 s is still
// inside the jump, and 0.2 s more is past its end, when the rules choose again and find Sitting
// true.
TEST_F(AnimatorTest, TriggerPlaysItsClipOnceAndIsConsumed) {
  Animator& a = Keeper();
  a.SetFloat("Speed", 1.0f);
  Application::Step(kFrame);
  a.SetTrigger("Jump");
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Jump");
  EXPECT_FLOAT_EQ(a.clipTime(), 0.0f);
  a.SetBool("Sitting", true);  // the jump finishes before anything else is chosen
  Application::Advance(0.4f, kFrame);
  EXPECT_EQ(a.currentClip(), "Jump");
  EXPECT_NEAR(a.clipTime(), 0.4f, 1e-3f);
  Application::Advance(0.2f, kFrame);
  EXPECT_EQ(a.currentClip(), "Sit");
  a.SetBool("Sitting", false);
  Application::Advance(1.0f, kFrame);
  EXPECT_EQ(a.currentClip(), "Walk") << "the trigger was used up";

  // A second jump during the first starts it over; a reset trigger never plays.
  a.SetTrigger("Jump");
  Application::Advance(0.3f, kFrame);
  // The first jump is 0.3 s in when it is triggered again. Another 0.3 s would have ended the
  // first at 0.6 s, so Jump still playing then proves that the time restarted.
  a.SetTrigger("Jump");
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Jump");
  Application::Advance(0.3f, kFrame);
  EXPECT_EQ(a.currentClip(), "Jump") << "the second jump's own half second";
  Application::Advance(0.3f, kFrame);
  a.SetTrigger("Jump");
  a.ResetTrigger("Jump");
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Walk");
}

TEST_F(AnimatorTest, BadRulesAreReportedAndLeftOut) {
  auto& a = GameObject::Create("Pet").AddComponent<Animator>();
  // The third argument is the starting value. At 1.0 Speed passes the first rule's test of greater
  // than 0, so Moonwalk would win if its rule were kept.
  a.AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
  a.clips = {{"Moonwalk", "Speed", AnimatorCondition::Greater, 0.0f},
             {"Run", "Pace", AnimatorCondition::Greater, 0.0f},
             {"Walk", "Speed", AnimatorCondition::Greater, 0.0f}};
  // Thirty frames run, yet two errors are expected: a bad rule is reported once, not once a frame.
  Application::Advance(0.5f, kFrame);
  EXPECT_EQ(a.currentClip(), "Walk");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("clips[0]"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'Moonwalk'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("'Pace'"), std::string::npos) << errors[1];
}

TEST_F(AnimatorTest, SceneFilesDeclareParametersAndRules) {
  Resources::SetRoot(std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "anim" / "Resources");
  const GameObject* fox = Resources::Load("Animals/Fox");
  // The streamed message is evaluated only when the check fails, so errors.front() is not read
  // from an empty list on success.
  ASSERT_NE(fox, nullptr) << errors.front();
  Animator& a = *Instantiate(*fox).GetComponent<Animator>();
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_EQ(a.GetInteger("Tricks"), 2);
  EXPECT_TRUE(a.GetBool("Sitting"));
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Sit");
  // Sitting is still true, so Spin appearing when Tricks goes from 2 to 3 shows that its rule
  // ranks above Sit in the loaded file.
  a.SetInteger("Tricks", 3);
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Spin");
  a.SetTrigger("Jump");
  Application::Advance(0.3f, kFrame);
  EXPECT_EQ(a.currentClip(), "Jump");
  Application::Advance(0.2f, kFrame);
  EXPECT_EQ(a.currentClip(), "Spin") << "the authored 0.4 s jump is over";
  // The list has to be empty here, so that the single error counted below belongs to BadFox.
  EXPECT_TRUE(errors.empty()) << errors.front();

  EXPECT_EQ(Resources::Load("Animals/BadFox"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("parameters"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"name\""), std::string::npos) << errors[0];
}
