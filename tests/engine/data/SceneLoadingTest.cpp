/*
 * Drives scene loading through whole frames and checks what happens in which order. Recorder
 * components append their hooks to one static log, and the tests compare positions in it or its
 * whole contents after calls to Application::Step. The fixture writes a catalogue of JSON scenes
 * to a temporary folder, opens Home and empties the logs, so a test begins with Home open and
 * nothing recorded. From there the tests cover additive loads, unloads, refusals, a switch asked
 * for inside Update, and background loads that are built in portions, held back, refused or reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataTestSupport.hpp"
#include "engine/app/Application.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;
using namespace data_test;

namespace {

using testing_support::kFrame;

/// Every hook of every recorder, as "Object:Hook", in call order.
struct CallLog {
  // Static, so it outlives the recorders that write to it: OnDestroy calls can still be read after
  // their scene is gone.
  static inline std::vector<std::string> calls;
  // Finds the first occurrence. A call that was not recorded yields calls.size(), which places it
  // after every recorded one in the order comparisons.
  static std::size_t IndexOf(const std::string& call) {
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
  static bool Has(const std::string& call) { return IndexOf(call) < calls.size(); }
};

class SceneCallRecorder : public Behaviour {
public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  // The prefix is the object's name, so a recorder on Guest writes "Guest:Awake". Objects need
  // distinct names for their entries to be told apart.
  void Note(const char* hook) { CallLog::calls.push_back(name() + ":" + hook); }
};

/// On the chosen frame's Update: destroys `doomed` and asks for a load at once, noting what it
/// got and which scene was active right after.
class LoadsDuringUpdate : public Behaviour {
public:
  std::string scene;
  int frame = 1;
  Ref<GameObject> doomed;
  void Update() override {
    // An exact match, not a minimum, so the request is made on one frame only.
    if (Time::frameCount() != frame) return;
    // Destruction is asked for ahead of the load, so the log can show that the end-of-frame
    // destruction queue still runs before the scene switch.
    if (doomed) Destroy(*doomed);
    const bool accepted = SceneManager::LoadScene(scene);
    // Reads the active scene after LoadScene has returned: "asked:accepted in Switching" shows
    // that the request was taken while the old scene stayed active.
    CallLog::calls.push_back(std::string("asked:") + (accepted ? "accepted" : "refused") + " in " +
                             SceneManager::GetActiveScene().name());
  }
  static void Fields(FieldList& f) {
    Behaviour::Fields(f);
    f("scene", &LoadsDuringUpdate::scene)("frame", &LoadsDuringUpdate::frame)("doomed", &LoadsDuringUpdate::doomed);
  }
};

// JSON for one recording object. `extra` lands inside the components array right behind the
// recorder, so it has to bring its own leading comma.
std::string Recorded(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "SceneCallRecorder"})" + extra + "]}";
}

// `roots` root objects named <prefix><i>, each with one child, every object recording.
std::string ManyObjects(const std::string& prefix, int roots, const std::string& last = "") {
  std::string objects;
  for (int i = 0; i < roots; ++i) {
    const std::string name = prefix + std::to_string(i);
    objects += (i ? ", " : "") + std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "SceneCallRecorder"}], "children": [)" + Recorded(name + "c") + "]}";
  }
  // `last` is a complete JSON object placed behind the numbered roots, so with 30 roots it gets
  // index 30, the one the refusal messages name. The comma in front of it relies on there being at
  // least one root.
  if (!last.empty()) objects += ", " + last;
  return R"({"objects": [)" + objects + "]}";
}

class SceneLoadingTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    // The scene files name these types, so both must be registered before the first load.
    ComponentRegistry::Register<SceneCallRecorder>();
    ComponentRegistry::Register<LoadsDuringUpdate>();
    CallLog::calls.clear();
    // Broken is listed here, but its file is written only by the test that needs it, once per
    // case.
    folder.Write("catalogue.json", R"({"scenes": ["Home", "Annex", "Crowd", "Broken", "Switching"]})");
    folder.Write("Home.json", R"({"objects": [)" + Recorded("Resident") +
                                  R"(, {"name": "Counter", "components": [{"type": "DataProbe"}]}]})");
    folder.Write("Annex.json", R"({"objects": [)" + Recorded("Guest") + "]}");
    folder.Write("Crowd.json", ManyObjects("Crowd", kCrowdRoots));
    // Switcher stands ahead of Later, so Later's Update shows whether the old scene carries on
    // after the request. Frame 2 leaves frame 1 for the Starts.
    folder.Write("Switching.json", R"({"objects": [
      {"name": "Switcher", "components": [{"type": "SceneCallRecorder"},
        {"type": "LoadsDuringUpdate", "scene": "Annex", "frame": 2, "doomed": {"ref": "Doomed"}}]},
      )" + Recorded("Later") + ", " + Recorded("Doomed") + "]}");
    SceneManager::SetRoot(folder.path());
    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    // Drops what loading Home recorded, so that tests see only the calls they cause themselves.
    CallLog::calls.clear();
    ProbeLog::Clear();
  }

  // Names in the order Scene::Loaded() gives them. The persistent scene is not among them: the
  // tests expect just Home after SetUp.
  static std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (Scene* s : Scene::Loaded()) names.push_back(s->name());
    return names;
  }

  static constexpr int kCrowdRoots = 30;  // and a child each: 60 objects
  TempFolder folder;
};

}  // namespace

TEST_F(SceneLoadingTest, AdditiveLoadKeepsBothScenesAndUnloadRemovesOnlyOne) {
  // Held as a Ref because it can be tested after an unload: it turns false once its object is
  // destroyed, which is how the test tells removed objects from surviving ones.
  Ref<GameObject> resident = Scene::Find("Resident");
  ASSERT_TRUE(SceneManager::LoadScene("Annex", LoadSceneMode::Additive)) << errors.front();
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home", "Annex"}));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home") << "an additive load leaves the active scene";
  Scene* annex = SceneManager::GetSceneByName("Annex");
  ASSERT_NE(annex, nullptr);
  ASSERT_EQ(annex->rootCount(), 1u);
  Ref<GameObject> guest = annex->GetRootGameObjects()[0];
  EXPECT_EQ(guest->name(), "Guest");
  EXPECT_TRUE(guest->activeInHierarchy());

  // What is made without a parent joins the active scene.
  EXPECT_EQ(GameObject::Create("MadeInHome").scene()->name(), "Home");
  // Annex is made active on purpose, so that the unload below also has to hand the active role
  // back to Home.
  ASSERT_TRUE(SceneManager::SetActiveScene(*annex));
  Ref<GameObject> madeInAnnex = GameObject::Create("MadeInAnnex");
  EXPECT_EQ(madeInAnnex->scene(), annex);

  Application::Step(kFrame);
  EXPECT_TRUE(CallLog::Has("Resident:Update"));
  EXPECT_TRUE(CallLog::Has("Guest:Update"));

  CallLog::calls.clear();
  ASSERT_TRUE(SceneManager::UnloadScene("Annex"));
  // No frame has been stepped since the call, so the immediate form runs these hooks before it
  // returns. MadeInAnnex goes too, but it carries no recorder and leaves no entry.
  EXPECT_EQ(CallLog::calls, (std::vector<std::string>{"Guest:OnDisable", "Guest:OnDestroy"}));
  EXPECT_FALSE(guest);
  EXPECT_FALSE(madeInAnnex);
  EXPECT_TRUE(resident);
  EXPECT_EQ(SceneManager::GetSceneByName("Annex"), nullptr);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home") << "the active scene went; the one left took over";

  // The background form: nothing inside the call, gone at the next frame start.
  ASSERT_TRUE(SceneManager::LoadScene("Annex", LoadSceneMode::Additive));
  // Looked up by name again, since `annex` pointed at the scene that was unloaded above.
  AsyncOperation unload = SceneManager::UnloadSceneAsync(*SceneManager::GetSceneByName("Annex"));
  EXPECT_FALSE(unload.isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  Application::Step(kFrame);
  EXPECT_TRUE(unload.isDone());
  EXPECT_FALSE(unload.failed());
  EXPECT_FLOAT_EQ(unload.progress(), 1.0f);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home"}));
  EXPECT_TRUE(resident);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoadingTest, SceneChangesThatCannotBeDoneAreRefusedAndChangeNothing) {
  ASSERT_TRUE(SceneManager::LoadScene("Annex", LoadSceneMode::Additive));
  CallLog::calls.clear();
  struct Case {
    const char* what;
    // Returns true if the change was accepted. The background forms return an operation instead of
    // a bool, so their cases negate failed() to fit, and a refusal has to show on the operation at
    // once.
    bool (*attempt)();
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"additive load of an open scene", [] { return SceneManager::LoadScene("Annex", LoadSceneMode::Additive); },
       {"'Annex' is already loaded"}},
      {"background additive load of an open scene",
       [] { return !SceneManager::LoadSceneAsync("Home", LoadSceneMode::Additive).failed(); },
       {"'Home' is already loaded"}},
      {"unload of a scene not loaded", [] { return SceneManager::UnloadScene("Crowd"); },
       {"cannot unload scene 'Crowd'", "no such scene is loaded"}},
      {"background unload of a scene not loaded", [] { return !SceneManager::UnloadSceneAsync("Crowd").failed(); },
       {"cannot unload scene 'Crowd'", "no such scene is loaded"}},
      {"unload of the persistent scene", [] { return SceneManager::UnloadScene(Scene::Persistent()); },
       {"DontDestroyOnLoad", "kept across loads"}},
      {"persistent scene made active", [] { return SceneManager::SetActiveScene(Scene::Persistent()); },
       {"cannot make scene 'DontDestroyOnLoad' active"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ExpectOneErrorWith wants a single error, so those of the previous case must go first.
    errors.clear();
    EXPECT_FALSE(c.attempt());
    ExpectOneErrorWith(c.words);
    // A refused request must not come into effect later either, so a frame passes before the
    // scenes are compared.
    Application::Step(kFrame);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home", "Annex"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
  }
  EXPECT_FALSE(CallLog::Has("Guest:OnDestroy"));
  EXPECT_FALSE(CallLog::Has("Resident:OnDestroy"));

  errors.clear();
  // With Annex gone Home is the last scene left, which sets up the next refusal.
  ASSERT_TRUE(SceneManager::UnloadScene("Annex"));
  EXPECT_FALSE(SceneManager::UnloadScene("Home"));
  ExpectOneErrorWith({"cannot unload scene 'Home'", "the only loaded scene"});
  EXPECT_NE(Scene::Find("Resident"), nullptr);

  errors.clear();
  // Zero is below the smallest budget accepted, so the old value stays. That is still the default
  // here, the 200 in the message.
  SceneManager::SetAsyncObjectsPerFrame(0);
  ExpectOneErrorWith({"0 objects per frame", "expected 1 or more", "keeping 200"});
  EXPECT_EQ(SceneManager::asyncObjectsPerFrame(), SceneManager::kDefaultAsyncObjectsPerFrame);
}

TEST_F(SceneLoadingTest, LoadAskedDuringUpdateTakesEffectAtTheEndOfThatFrame) {
  ASSERT_TRUE(SceneManager::LoadScene("Switching"));
  Application::Step(kFrame);  // frame 1: everything starts
  CallLog::calls.clear();
  Application::Step(kFrame);  // frame 2: the switcher asks for Annex

  const std::vector<std::string>& log = CallLog::calls;
  ASSERT_TRUE(CallLog::Has("asked:accepted in Switching")) << "the calling Update finishes in the old scene";
  // The rest of the frame runs in the old scene...
  EXPECT_LT(CallLog::IndexOf("asked:accepted in Switching"), CallLog::IndexOf("Later:Update"));
  EXPECT_LT(CallLog::IndexOf("Later:Update"), CallLog::IndexOf("Later:LateUpdate"));
  EXPECT_LT(CallLog::IndexOf("Switcher:LateUpdate"), CallLog::IndexOf("Doomed:OnDestroy"))
      << "the end-of-frame destruction comes after LateUpdate";
  // ...then the switch: the old objects go, the new ones wake, after the destruction queue.
  EXPECT_LT(CallLog::IndexOf("Doomed:OnDestroy"), CallLog::IndexOf("Later:OnDisable"));
  EXPECT_LT(CallLog::IndexOf("Later:OnDestroy"), CallLog::IndexOf("Guest:Awake"));
  EXPECT_LT(CallLog::IndexOf("Switcher:OnDestroy"), CallLog::IndexOf("Guest:Awake"));
  // Being the last entry, Guest's OnEnable shows that nothing else was called after the switch in
  // that frame.
  EXPECT_EQ(log.back(), "Guest:OnEnable");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Annex");
  EXPECT_FALSE(CallLog::Has("Guest:Start")) << "Start waits for the new scene's first frame";

  CallLog::calls.clear();
  Application::Step(kFrame);
  EXPECT_EQ(CallLog::calls, (std::vector<std::string>{"Guest:Start", "Guest:Update", "Guest:LateUpdate"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoadingTest, AFrameThatAsksForASceneIsDrawnInTheOldOneAndTheNewOneIsFirstDrawnStarted) {
  // Drawn before its Starts, a scene would show what they hide or set up (a menu, a popup).
  const int token = RenderModule::Instance().AddSubmitter(0, [](Renderer&, const FrameParams&) {
    CallLog::calls.push_back("drawn in " + SceneManager::GetActiveScene().name());
  });
  ASSERT_TRUE(SceneManager::LoadScene("Switching"));
  Application::Step(kFrame);
  CallLog::calls.clear();
  Application::Step(kFrame);  // the switcher asks for Annex
  ASSERT_TRUE(CallLog::Has("drawn in Switching"));
  EXPECT_LT(CallLog::IndexOf("drawn in Switching"), CallLog::IndexOf("Later:OnDestroy"));
  EXPECT_FALSE(CallLog::Has("drawn in Annex"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Annex") << "the switch still ends the frame";

  CallLog::calls.clear();
  Application::Step(kFrame);
  EXPECT_EQ(CallLog::calls,
            (std::vector<std::string>{"Guest:Start", "Guest:Update", "Guest:LateUpdate", "drawn in Annex"}));
  RenderModule::Instance().RemoveSubmitter(token);
}

TEST_F(SceneLoadingTest, BackgroundLoadBuildsABudgetOfObjectsPerFrameWhileTheOpenSceneRuns) {
  constexpr int kBudget = 8;  // 60 objects: 8 frames of building
  SceneManager::SetAsyncObjectsPerFrame(kBudget);
  AsyncOperation op = SceneManager::LoadSceneAsync("Crowd");
  int completions = 0;
  // Completion is reported after the switch: by the time the listener runs, Crowd is already the
  // active scene.
  op.completed().AddListener([&](const AsyncOperation& done) {
    ++completions;
    EXPECT_TRUE(done.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Crowd");
  });

  // Division rounded up: (60 + 7) / 8 gives 8, seven full portions of 8 and a last one of 4.
  const int buildFrames = (2 * kCrowdRoots + kBudget - 1) / kBudget;
  for (int frame = 1; frame <= buildFrames; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    Application::Step(kFrame);
    EXPECT_FALSE(op.isDone());
    // Frame 3 has built 24 of 60 objects, 0.4, so progress reads 0.36. The last frame is set to 1
    // because 8 * 8 = 64 would overshoot the 60 objects. Building fills progress only up to 0.9;
    // the rest comes with activation.
    const float built = frame < buildFrames ? float(frame * kBudget) / (2 * kCrowdRoots) : 1.0f;
    EXPECT_NEAR(op.progress(), 0.9f * built, 1e-5f) << "one budget of objects a frame";
    EXPECT_EQ(ProbeLog::updates, frame) << "the open scene updates every frame of the load";
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home"})) << "nothing half-built is in a scene";
    EXPECT_EQ(Scene::Find("Crowd0"), nullptr);
    // Objects under construction get no hooks, so only Home's recorder may have written anything
    // so far.
    for (const std::string& call : CallLog::calls) ASSERT_TRUE(call.starts_with("Resident:")) << call;
  }

  // The frame after the last portion makes the switch.
  Application::Step(kFrame);
  EXPECT_TRUE(op.isDone());
  EXPECT_FALSE(op.failed());
  EXPECT_FLOAT_EQ(op.progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Crowd"}));
  const std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), static_cast<std::size_t>(kCrowdRoots));
  for (int i = 0; i < kCrowdRoots; ++i) {
    const std::string name = "Crowd" + std::to_string(i);
    EXPECT_EQ(roots[i]->name(), name) << "roots keep the file's order";
    ASSERT_EQ(roots[i]->transform().childCount(), 1u);
    EXPECT_EQ(roots[i]->transform().GetChild(0).name(), name + "c");
  }
  // Every root and every child woke exactly once in total count: 30 + 30 = 60.
  EXPECT_EQ(std::count_if(CallLog::calls.begin(), CallLog::calls.end(),
                          [](const std::string& c) { return c.ends_with(":Awake"); }),
            2 * kCrowdRoots);
  // Further frames must not report the completion a second time.
  Application::Advance(3 * kFrame, kFrame);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoadingTest, AllowSceneActivationHoldsTheSwitchAndTheRequestsBehindIt) {
  AsyncOperation load = SceneManager::LoadSceneAsync("Annex", LoadSceneMode::Additive);
  load.SetAllowSceneActivation(false);
  AsyncOperation behind = SceneManager::LoadSceneAsync("Crowd", LoadSceneMode::Additive);
  // Far more frames than Annex's single object needs, so what holds the load back is the flag and
  // not the budget.
  Application::Advance(20 * kFrame, kFrame);
  EXPECT_FALSE(load.isDone());
  EXPECT_FLOAT_EQ(load.progress(), 0.9f);
  EXPECT_FALSE(behind.isDone());
  // Requests are worked off in order: the second has not even begun building while the first is
  // held.
  EXPECT_FLOAT_EQ(behind.progress(), 0.0f);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home"}));
  EXPECT_FALSE(CallLog::Has("Guest:Awake"));
  EXPECT_EQ(ProbeLog::updates, 20);

  load.SetAllowSceneActivation(true);
  Application::Step(kFrame);
  EXPECT_TRUE(load.isDone());
  EXPECT_FALSE(load.failed());
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home", "Annex"}));
  EXPECT_TRUE(CallLog::Has("Guest:Awake"));
  // The waiting load still has to be built and activated, so it gets a few frames; the limit keeps
  // a stuck load from looping forever.
  for (int i = 0; i < 5 && !behind.isDone(); ++i) Application::Step(kFrame);
  EXPECT_TRUE(behind.isDone());
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home", "Annex", "Crowd"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoadingTest, FileRefusedPartWayThroughABackgroundLoadLeavesTheOpenSceneIntact) {
  struct Case {
    const char* what;
    std::string last;
    std::vector<std::string> words;
  };
  // The two cases fail at different stages: the first while its object is being built, the second
  // when references are resolved, which has to wait until all objects exist because a reference
  // may name a later one.
  const Case cases[] = {
      {"unknown component in the last object", R"({"name": "Last", "components": [{"type": "Nope"}]})",
       {"/objects/30/components/0/type", "unknown component type \"Nope\""}},
      {"reference to nothing, found once everything is built",
       R"({"name": "Last", "components": [{"type": "LoadsDuringUpdate", "doomed": {"ref": "Nobody"}}]})",
       {"/objects/30/components/0/doomed", "\"Nobody\" names no object"}},
  };
  // With the extra object there are 61, which at 5 a frame take 13 frames to build. That is why
  // more than 10 frames are expected before the refusal.
  SceneManager::SetAsyncObjectsPerFrame(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    CallLog::calls.clear();
    folder.Write("Broken.json", ManyObjects("Broken", kCrowdRoots, c.last));
    AsyncOperation op = SceneManager::LoadSceneAsync("Broken");
    int completions = 0;
    op.completed().AddListener([&](const AsyncOperation&) { ++completions; });
    int frames = 0;
    // Stops after 40 frames, so a load that never finishes fails the checks below instead of
    // hanging the test.
    while (!op.isDone() && frames < 40) {
      Application::Step(kFrame);
      ++frames;
    }
    EXPECT_GT(frames, 10) << "refused only once the build got that far";
    EXPECT_TRUE(op.failed());
    EXPECT_EQ(completions, 1);
    // Below 0.9 means the load never reached the point where it would be ready to activate.
    EXPECT_LT(op.progress(), 0.9f);
    std::vector<std::string> words = c.words;
    words.push_back("Scene 'Broken' refused");
    ExpectOneErrorWith(words);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Home"}));
    EXPECT_NE(Scene::Find("Resident"), nullptr);
    EXPECT_NE(Scene::Find("Counter"), nullptr);
    // None of the objects already built may have been woken, or disabled and destroyed with hooks,
    // when the load was dropped.
    for (const std::string& call : CallLog::calls) EXPECT_TRUE(call.starts_with("Resident:")) << call;
  }
}

TEST_F(SceneLoadingTest, ResetPartWayThroughABuildFailsTheLoadQuietly) {
  SceneManager::SetAsyncObjectsPerFrame(4);
  AsyncOperation op = SceneManager::LoadSceneAsync("Crowd");
  int completions = 0;
  op.completed().AddListener([&](const AsyncOperation&) { ++completions; });
  // Three frames at 4 objects build 12 of the 60, so the reset falls in the middle of the build.
  Application::Advance(3 * kFrame, kFrame);
  ASSERT_GT(op.progress(), 0.0f);
  // Reset settles the pending operation as done and failed, and puts the object budget of 4 back
  // to the default.
  Application::Reset();
  EXPECT_TRUE(op.isDone());
  EXPECT_TRUE(op.failed());
  EXPECT_EQ(completions, 0) << "what a listener would resume is gone";
  EXPECT_FALSE(CallLog::Has("Crowd0:Awake"));
  EXPECT_EQ(SceneManager::asyncObjectsPerFrame(), SceneManager::kDefaultAsyncObjectsPerFrame);
}
