/*
 * Tests how an animator blends from one clip to the next and reports the end of one-shots. Tests
 * set parameters, triggers or a CrossFade, and the change takes effect in the next frame step;
 * from there the new clip's weight climbs from 0 to 1 while the old clip plays on. Tables of cases
 * hold the expected weights, clip times and end times, worked out by hand from the transition
 * lengths. Most tests build their animator in code through Keeper(), while two load fixture files
 * to check authored transitions and listeners.
 */
#include <gtest/gtest.h>

#include "AnimatorTestSupport.hpp"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/data/Resources.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/time/Time.hpp"

using namespace engine;
using anim_test::AnimatorTest;
using anim_test::kFrame;

namespace {

// Hears clip ends, from code or from a listener authored in a file.
class ClipEndCounter : public Behaviour {
public:
  std::vector<std::string> heard;
  int authored = 0;
  void Hear(const std::string& clip) { heard.push_back(clip); }
  void Count() { ++authored; }
  // Makes Count known by name, which is how a listener authored in a file finds it; Hear is bound
  // from code and needs no entry.
  static void Methods(MethodList& m) { m("Count", &ClipEndCounter::Count); }
};

// Every end the animator raises, with the game time it was raised at.
struct EndLog {
  std::vector<std::string> clips;
  std::vector<float> times;
  int sceneEvents = 0;
  // Both listeners capture this, so the log must stay where it is and outlive the animator's last
  // event.
  void Listen(Animator& a) {
    a.onClipEnded.AddListener([this](const std::string& clip) {
      clips.push_back(clip);
      times.push_back(Time::time());
    });
    a.onOneShotEnded.runtime.AddListener([this] { ++sceneEvents; });
  }
};

class AnimatorFadeTest : public AnimatorTest {
protected:
  // Call it before loading a fixture: the files name ClipEndCounter, which must be registered by
  // then, and are found under this root.
  static void UseFixtures() {
    ComponentRegistry::Register<ClipEndCounter>();
    Resources::SetRoot(std::filesystem::path(MENAGERIE_TEST_FIXTURES) / "anim" / "Resources");
  }
};

// Index of the Walk rule in the clips that Keeper() sets up; reordering those clips would make the
// tests change another rule's transition.
constexpr std::size_t kWalkRule = 4;

}  // namespace

TEST_F(AnimatorFadeTest, WeightFollowsTheAuthoredTransitionTime) {
  struct Case {
    const char* name;
    float ruleTransition;  // the Walk rule's; -1: none of its own
    float defaultTransition;
    float frame;
    float after;  // seconds after the frame that changed the clip
    float weight;
  };
  // The weight is the time since the change divided by the transition that applies, at most 1. So
  // 0.1 s of 0.4 s gives 0.25, and 0.2 s of 0.5 s gives 0.4. A rule with -1 takes the animator's
  // time, where 0.1 s of 0.2 s gives 0.5, but a rule's own 0 counts as set and cuts over despite
  // the animator's 0.3.
  const Case cases[] = {
      {"the rule's time, at the change", 0.4f, 0.1f, kFrame, 0.0f, 0.0f},
      {"the rule's time, a quarter in", 0.4f, 0.1f, kFrame, 0.1f, 0.25f},
      {"the rule's time, three quarters in", 0.4f, 0.1f, 0.05f, 0.3f, 0.75f},
      {"the rule's time, all of it", 0.4f, 0.1f, kFrame, 0.4f, 1.0f},
      {"long after", 0.4f, 0.1f, kFrame, 2.0f, 1.0f},
      {"the animator's time for a rule with none", -1.0f, 0.2f, kFrame, 0.1f, 0.5f},
      {"long frames", 0.5f, 0.1f, 1.0f / 30.0f, 0.2f, 0.4f},
      {"a rule's 0 switches at once", 0.0f, 0.3f, kFrame, 0.0f, 1.0f},
      {"an animator's 0 switches at once", -1.0f, 0.0f, kFrame, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Animator& a = Keeper();
    a.clips[kWalkRule].transition = c.ruleTransition;
    a.defaultTransition = c.defaultTransition;
    // Gives Idle half a second of its own, so that its clip time can be told from Walk's later on.
    Application::Advance(0.5f, c.frame);
    a.SetFloat("Speed", 1.0f);
    // The clip changes in this step, with Walk at time 0, so the case's seconds are counted from
    // its end.
    Application::Step(c.frame);
    Application::Advance(c.after, c.frame);
    EXPECT_EQ(a.currentClip(), "Walk");
    EXPECT_NEAR(a.clipTime(), c.after, 1e-4f);
    EXPECT_NEAR(a.currentWeight(), c.weight, 1e-3f);
    if (c.weight < 1.0f) {
      EXPECT_EQ(a.fadingClip(), "Idle");
      // Idle has played the opening 0.5 s, the step of the change and the time since: with 0.05 s
      // frames and 0.3 s after, that is 0.85 s.
      EXPECT_NEAR(a.fadingClipTime(), 0.5f + c.frame + c.after, 1e-4f) << "the clip fading out plays on";
    } else {
      EXPECT_EQ(a.fadingClip(), "");
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Idle fades to Walk over 0.4 s; `into` seconds later, in 0.05 s frames, the speed changes again
// and the 0.2 s default fade starts from whatever the pose is then.
TEST_F(AnimatorFadeTest, AChangeDuringAFadeStartsFromTheHeavierClip) {
  struct Case {
    const char* name;
    float into;
    float speed;
    const char* current;
    const char* fading;
    float weight;
  };
  // The choice falls one frame after `into`, so Walk's share is (into + 0.05) / 0.4: 0.75 for 0.25
  // s and 0.25 for 0.05 s. Towards Run, the heavier of Walk and Idle stays as the fading clip and
  // Run begins at 0. Back towards Idle, Idle keeps the share it had, 1 - 0.25 = 0.75 or 1 - 0.75 =
  // 0.25.
  const Case cases[] = {
      {"the new clip outweighs the old: the old is dropped", 0.25f, 6.0f, "Run", "Walk", 0.0f},
      {"the old clip outweighs the new: the new is dropped", 0.05f, 6.0f, "Run", "Idle", 0.0f},
      {"back to the clip fading out, early: the fade turns round", 0.05f, 0.0f, "Idle", "Walk", 0.75f},
      {"back to the clip fading out, late", 0.25f, 0.0f, "Idle", "Walk", 0.25f},
  };
  constexpr float kStep = 0.05f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Animator& a = Keeper();
    a.clips[kWalkRule].transition = 0.4f;
    a.defaultTransition = 0.2f;
    Application::Advance(0.5f, kStep);
    a.SetFloat("Speed", 1.0f);
    Application::Step(kStep);
    Application::Advance(c.into, kStep);
    const float walkShare = (c.into + kStep) / 0.4f;  // after the coming frame, before its choice
    a.SetFloat("Speed", c.speed);
    // This frame first moves the running fade on and then makes the new choice, hence the extra
    // kStep in the expected share and times.
    Application::Step(kStep);
    EXPECT_EQ(a.currentClip(), c.current);
    EXPECT_EQ(a.fadingClip(), c.fading);
    EXPECT_NEAR(a.currentWeight(), c.weight, 1e-3f);
    // Each clip keeps its own time: Idle from the start, Walk from the first change, Run from 0.
    const auto ownTime = [&](const std::string& clip) {
      // For `into` = 0.25 this is 0.5 + 0.05 + 0.25 + 0.05 = 0.85 s: Idle goes on from where it
      // was even when it becomes the current clip again.
      if (clip == "Idle") return 0.5f + kStep + c.into + kStep;
      if (clip == "Walk") return c.into + kStep;
      return 0.0f;
    };
    EXPECT_NEAR(a.clipTime(), ownTime(c.current), 1e-4f);
    EXPECT_NEAR(a.fadingClipTime(), ownTime(c.fading), 1e-4f);
    if (std::string(c.current) == "Idle") {
      EXPECT_NEAR(1.0f - a.currentWeight(), walkShare, 1e-3f) << "turning round keeps Walk's share";
    }
  }
}

// The jump takes half a second with a 0.1 s fade in, so 0.05 s gives half weight. At 0.5 s the
// choice returns to Walk, which starts again from weight 0 over 0.2 s and is at half after another
// 0.1 s.
TEST_F(AnimatorFadeTest, OneShotsFadeInAndTheRulesClipFadesBackAfter) {
  Animator& a = Keeper();
  a.clips[0].transition = 0.1f;  // Jump
  a.defaultTransition = 0.2f;
  a.SetFloat("Speed", 1.0f);
  Application::Advance(1.0f, kFrame);
  a.SetTrigger("Jump");
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Jump");
  EXPECT_EQ(a.fadingClip(), "Walk");
  Application::Advance(0.05f, kFrame);
  EXPECT_NEAR(a.currentWeight(), 0.5f, 1e-3f);
  Application::Advance(0.45f, kFrame);
  EXPECT_EQ(a.currentClip(), "Walk") << "the half-second jump is over";
  EXPECT_EQ(a.fadingClip(), "Jump");
  EXPECT_NEAR(a.currentWeight(), 0.0f, 1e-3f);
  // The jump fades out from the end of its clip, at 0.5 s, and does not start over.
  EXPECT_NEAR(a.fadingClipTime(), 0.5f, 1e-3f);
  Application::Advance(0.1f, kFrame);
  EXPECT_NEAR(a.currentWeight(), 0.5f, 1e-3f) << "Walk's own 0.2 s";
}

TEST_F(AnimatorFadeTest, CrossFadeFromCodeStartsWhereTheRulesWouldAndHoldsUntilTheyChange) {
  Animator& a = Keeper();
  a.SetFloat("Speed", 1.0f);
  Application::Advance(0.5f, kFrame);
  // The request is stored and carried out in the next frame, which the check right after it relies
  // on.
  a.CrossFade("Wave", 0.2f);
  EXPECT_EQ(a.currentClip(), "Walk") << "nothing changes before the animator's LateUpdate";
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Wave");
  EXPECT_EQ(a.fadingClip(), "Walk");
  EXPECT_FLOAT_EQ(a.currentWeight(), 0.0f);
  EXPECT_FLOAT_EQ(a.clipTime(), 0.0f);
  Application::Advance(0.1f, kFrame);
  EXPECT_NEAR(a.currentWeight(), 0.5f, 1e-3f);
  // Without a play length, Wave holds for as long as the rules' choice stays the same. Speed 6
  // changes that choice from Walk to Run and so ends the hold.
  Application::Advance(2.0f, kFrame);
  EXPECT_EQ(a.currentClip(), "Wave") << "the rules still choose Walk: nothing changed";
  a.SetFloat("Speed", 6.0f);
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Run");
  EXPECT_EQ(a.fadingClip(), "Wave");

  // A one-shot from code gives way to the rules' choice once played; a second call in the same
  // frame replaces the first.
  a.CrossFade("Spin", 0.0f, 0.4f);
  a.CrossFade("Happy", 0.0f, 0.4f);
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Happy");
  EXPECT_EQ(a.fadingClip(), "") << "a fade of 0 cuts straight over";
  // 0.35 s is still within the 0.4 s play length; the further 0.1 s makes 0.45 s and hands over to
  // Run, the clip the rules choose at speed 6.
  Application::Advance(0.35f, kFrame);
  EXPECT_EQ(a.currentClip(), "Happy");
  Application::Advance(0.1f, kFrame);
  EXPECT_EQ(a.currentClip(), "Run");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimatorFadeTest, BadCrossFadesAreRefusedAndChangeNothing) {
  struct Case {
    const char* clip;
    float fade;
    float play;
    const char* says;
  };
  // NaN compares false with everything, so a plain test for values below 0 would let it pass;
  // infinity is not negative either and needs its own refusal.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"Moonwalk", 0.1f, 0.0f, "'Moonwalk', which is not a clip (Idle, Walk, Run, Jump, Sit, Spin, Wave, Happy)"},
      {"Wave", -0.1f, 0.0f, "over -0.1 s"},      {"Wave", nan, 0.0f, "over nan s"},
      {"Wave", 0.1f, -1.0f, "playing -1 s"},     {"Wave", 0.1f, inf, "playing inf s"},
  };
  Animator& a = Keeper();
  a.SetFloat("Speed", 1.0f);
  // Long enough for the fade from Idle to Walk to finish. Otherwise fadingClip would still name
  // Idle and the check for an empty one would fail without a CrossFade being at fault.
  Application::Advance(1.0f, kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Emptied for each case, so that exactly one error belongs to the call under test.
    errors.clear();
    a.CrossFade(c.clip, c.fade, c.play);
    Application::Step(kFrame);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'Keeper'"), std::string::npos) << errors[0];
    EXPECT_EQ(a.currentClip(), "Walk");
    EXPECT_EQ(a.fadingClip(), "");
  }
}

TEST_F(AnimatorFadeTest, OneShotsRaiseTheirEndOncePerEndAndLoopingClipsNever) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> play;
    std::vector<std::string> ends;
    std::vector<float> at;  // game seconds after the start of the play
  };
  const auto jump = [](Animator& a) { a.SetTrigger("Jump"); };
  const auto wait = [](float s) { Application::Advance(s, kFrame); };
  // Ends are counted from the start of the play, with 0.5 s for a jump. A second jump at 0.6 s
  // ends at 1.1 s, one restarted at 0.25 s ends once at 0.75 s, and a jump at 0.2 s that cuts Wave
  // short ends at 0.7 s. The clip that was cut short raises no end.
  const Case cases[] = {
      {"one jump ends after its half second", [&](Animator& a) { jump(a); wait(2.0f); }, {"Jump"}, {0.5f}},
      {"two jumps played through",
       [&](Animator& a) { jump(a); wait(0.6f); jump(a); wait(1.0f); }, {"Jump", "Jump"}, {0.5f, 1.1f}},
      {"a jump started again half way ends once, at the second's end",
       [&](Animator& a) { jump(a); wait(0.25f); jump(a); wait(1.0f); }, {"Jump"}, {0.75f}},
      {"a jump cut short by code ends never",
       [&](Animator& a) { jump(a); wait(0.25f); a.CrossFade("Wave", 0.1f); wait(1.0f); }, {}, {}},
      {"a one-shot from code", [&](Animator& a) { a.CrossFade("Wave", 0.1f, 0.4f); wait(1.0f); }, {"Wave"}, {0.4f}},
      {"a one-shot from code cut short by a jump",
       [&](Animator& a) { a.CrossFade("Wave", 0.1f, 0.4f); wait(0.2f); jump(a); wait(1.0f); }, {"Jump"}, {0.7f}},
      {"looping clips, changed and held, never end",
       [&](Animator& a) {
         a.SetFloat("Speed", 1.0f);
         wait(3.0f);
         a.SetFloat("Speed", 6.0f);
         wait(3.0f);
         a.SetBool("Sitting", true);
         wait(3.0f);
         a.SetBool("Sitting", false);
         a.SetFloat("Speed", 0.0f);
         // No play length is given, so Spin loops like the others and raises no end in its three
         // seconds.
         a.CrossFade("Spin", 0.2f);
         wait(3.0f);
       },
       {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Animator& a = Keeper();
    EndLog log;
    log.Listen(a);
    Application::Advance(0.5f, kFrame);
    // The play's trigger or CrossFade takes effect in the coming frame, one kFrame after the
    // current time.
    const float start = Time::time() + kFrame;  // the first frame of the play
    c.play(a);
    EXPECT_EQ(log.clips, c.ends);
    EXPECT_EQ(log.sceneEvents, static_cast<int>(c.ends.size())) << "the scene event at the same moments";
    // Must hold before the loop, which indexes both lists by the same i.
    ASSERT_EQ(log.times.size(), c.at.size());
    // An end is raised in a whole frame and not at the exact moment, so it may be off by up to one
    // and a half frames.
    for (std::size_t i = 0; i < c.at.size(); ++i) EXPECT_NEAR(log.times[i] - start, c.at[i], 1.5f * kFrame) << i;
  }
}

TEST_F(AnimatorFadeTest, NoEndIsHeardFromADestroyedAnimatorOrByADestroyedListener) {
  struct Case {
    const char* name;
    std::function<void(Animator&, GameObject& listener)> kill;
    int heardByCode;      // a lambda listener, alive throughout
    int heardByListener;  // a component's member listener
  };
  // The kill comes 0.2 s into the half-second jump, before its end is due. Losing the animator
  // silences both listeners; losing the listener's object silences the member listener and leaves
  // the lambda with its one call.
  const Case cases[] = {
      {"the animator's object destroyed", [](Animator& a, GameObject&) { Destroy(a.gameObject()); }, 0, 0},
      {"the animator's object destroyed at once", [](Animator& a, GameObject&) { DestroyImmediate(a.gameObject()); },
       0, 0},
      {"the animator alone destroyed", [](Animator& a, GameObject&) { Destroy(a); }, 0, 0},
      {"the listener destroyed", [](Animator&, GameObject& listener) { Destroy(listener); }, 1, 0},
      {"nothing destroyed", [](Animator&, GameObject&) {}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::Reset();
    Animator& a = Keeper();
    GameObject& listener = GameObject::Create("Crowd");
    ClipEndCounter& counter = listener.AddComponent<ClipEndCounter>();
    a.onClipEnded.AddListener(&counter, &ClipEndCounter::Hear);
    int heard = 0;
    a.onClipEnded.AddListener([&heard](const std::string&) { ++heard; });
    a.SetTrigger("Jump");
    Application::Advance(0.2f, kFrame);
    // The Ref turns false once the component is destroyed, so the check below does not read a dead
    // counter.
    const Ref<ClipEndCounter> alive(&counter);
    c.kill(a, listener);
    Application::Advance(2.0f, kFrame);
    EXPECT_EQ(heard, c.heardByCode);
    if (alive) {
      EXPECT_EQ(static_cast<int>(alive->heard.size()), c.heardByListener);
    }
  }
}

TEST_F(AnimatorFadeTest, AnEndListenerMayDestroyTheAnimatedObject) {
  Animator& a = Keeper();
  int heard = 0;
  a.onClipEnded.AddListener([&](const std::string&) {
    ++heard;
    // Runs while the animator is still raising the event. The object must be gone by the end of
    // the run, with the end heard once and no error logged.
    Destroy(a.gameObject());
  });
  const Ref<GameObject> keeper(&a.gameObject());
  a.SetTrigger("Jump");
  Application::Advance(2.0f, kFrame);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(keeper);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimatorFadeTest, FilesAuthorTransitionsAndEndListeners) {
  UseFixtures();
  const GameObject* hare = Resources::Load("Animals/Hare");
  ASSERT_NE(hare, nullptr) << errors.front();
  GameObject& copy = Instantiate(*hare);
  Animator& a = *copy.GetComponent<Animator>();
  // The listener sits on the first child of the copy, and its Count is hooked up in the file and
  // not here.
  ClipEndCounter& ears = *copy.transform().GetChild(0).gameObject().GetComponent<ClipEndCounter>();

  a.SetFloat("Speed", 1.0f);
  Application::Step(kFrame);
  // Half of Run's 0.4 s, counted from the step that changed the clip; the 0.5 s that follow finish
  // the fade before the hop.
  Application::Advance(0.2f, kFrame);
  EXPECT_NEAR(a.currentWeight(), 0.5f, 1e-3f) << "Run's own 0.4 s";
  Application::Advance(0.5f, kFrame);
  a.SetTrigger("Hop");
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Jump");
  EXPECT_EQ(a.fadingClip(), "") << "the hop's transition of 0";
  Application::Advance(0.3f, kFrame);
  EXPECT_EQ(ears.authored, 1);
  EXPECT_EQ(a.currentClip(), "Run");
  // Run is back at weight 0, so the hop ended in the very last frame of the 0.3 s.
  EXPECT_NEAR(a.currentWeight(), 0.0f, 1e-3f);
  // At speed 0 no rule holds, and the default clip comes in over the animator's own time: 0.1 s of
  // 0.2 s is half.
  a.SetFloat("Speed", 0.0f);
  Application::Step(kFrame);
  Application::Advance(0.1f, kFrame);
  EXPECT_EQ(a.currentClip(), "Idle");
  EXPECT_NEAR(a.currentWeight(), 0.5f, 1e-3f) << "the animator's 0.2 s towards the default clip";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimatorFadeTest, NegativeTransitionsAreRefused) {
  UseFixtures();
  // A negative transition in a file refuses the whole object: Load returns null and logs one error
  // with the file, the field and the accepted range.
  EXPECT_EQ(Resources::Load("Animals/HastyHare"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("HastyHare"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("transition"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("0 or more seconds"), std::string::npos) << errors[0];

  // Set by code before the animator wakes, a bad default is reported and switches at once.
  errors.clear();
  GameObject& sloth = GameObject::Create("Sloth");
  // Inactive while it is set up, so the animator wakes at SetActive(true) with the bad value
  // already in place.
  sloth.SetActive(false);
  Animator& a = sloth.AddComponent<Animator>();
  a.defaultTransition = -2.0f;
  a.AddParameter("Speed", AnimatorParameterType::Float);
  a.clips = {{"Walk", "Speed", AnimatorCondition::Greater, 0.1f}};
  sloth.SetActive(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("defaultTransition -2"), std::string::npos) << errors[0];
  a.SetFloat("Speed", 1.0f);
  Application::Step(kFrame);
  EXPECT_EQ(a.currentClip(), "Walk");
  // No clip is fading right after the change, so the refused -2 acts like a transition of 0.
  EXPECT_EQ(a.fadingClip(), "");
}
