/*
 * Records lifecycle hooks as text in one shared journal and compares them with what each scene
 * change or frame should cause. Recorder appends a line per hook, and Take returns the lines and
 * empties the journal, so an expectation covers what happened since the last Take or clear.
 * Application::Step runs one frame; a step of 0.02 s completes a fixed step, while 0.01 s needs a
 * second one to do so. Refs taken before a destruction show afterwards whether the object or
 * component is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

std::vector<std::string> journal;

/// Writes every lifecycle call into the journal as "<name>.<Hook>".
class Recorder : public Behaviour {
public:
  std::string label = "R";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    // The hook is noted before the handler runs, so lines caused by the handler follow it. The
    // handler is called last because it may destroy this component.
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  std::function<void(Recorder&)> onUpdate;

private:
  void Note(const char* hook) { journal.push_back(label + "." + hook); }
};

/// Only overrides Update: the loop must not call the other hooks on it.
class UpdateOnly : public Behaviour {
public:
  int updates = 0;
  void Update() override { ++updates; }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is global, so lines left by an earlier test must go before this one starts.
    journal.clear();
  }
  Recorder& AddRecorder(GameObject& o, std::string label) {
    auto& r = o.AddComponent<Recorder>();
    // The label arrives after AddComponent returns. On an active object Awake and OnEnable have by
    // then been noted under "R"; on an inactive one they come later and carry the new label.
    r.label = std::move(label);
    return r;
  }
};

std::vector<std::string> Take() {
  auto out = journal;
  journal.clear();
  return out;
}

}  // namespace

TEST_F(LifecycleTest, AddComponentOnActiveObjectRunsAwakeAndOnEnableAtOnceAndStartBeforeFirstUpdate) {
  auto& o = GameObject::Create("A");
  journal.clear();
  auto& r = o.AddComponent<Recorder>();
  // Awake and OnEnable run under the default label, before the caller can set one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
  r.label = "A";
  Application::Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  Application::Step(0.01f);  // half a fixed step: no FixedUpdate
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
  auto& o = GameObject::Create("A");
  o.SetActive(false);
  auto& r = AddRecorder(o, "A");
  EXPECT_TRUE(Take().empty());
  Application::Step(0.02f);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(o.GetComponent<Recorder>(), &r);  // found by lookup, not awake yet
  o.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithParent) {
  auto& parent = GameObject::Create("P");
  parent.SetActive(false);
  auto& child = GameObject::Create("C", &parent.transform());
  AddRecorder(child, "C");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  // Detached while the parent is still active, the child keeps its state, so neither this move nor
  // the parent's deactivation below adds a line.
  child.transform().SetParent(nullptr);
  parent.SetActive(false);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdatesAndStartsWhenFirstEnabled) {
  auto& o = GameObject::Create("A");
  auto& r = AddRecorder(o, "A");
  r.SetEnabled(false);
  // Drops the Awake, OnEnable and OnDisable lines. Start has not run yet and stays owed until the
  // behaviour is enabled.
  Take();
  Application::Step(0.02f);
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  // The 0.02 s frame used up its fixed step, so 0.01 s is half of one and no FixedUpdate is due.
  Application::Step(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrameBeforeTheirFirstUpdate) {
  auto& o = GameObject::Create("A");
  auto& r = AddRecorder(o, "A");
  bool made = false;
  r.onUpdate = [&](Recorder&) {
    // Without the flag every later Update would create another B, and the second frame's list
    // would not match.
    if (made) return;
    made = true;
    AddRecorder(GameObject::Create("B"), "B");
  };
  Take();
  Application::Step(0.01f);
  // B wakes at once but waits for its Start (next frame) before any per-frame hook.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "A.Update", "R.Awake", "R.OnEnable", "A.LateUpdate"}));
  Application::Step(0.01f);
  // The second 0.01 s frame completes a fixed step: B's Start comes before its first FixedUpdate.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                              "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithDisableThenDestroyChildrenToo) {
  auto& parent = GameObject::Create("P");
  auto& child = GameObject::Create("C", &parent.transform());
  AddRecorder(parent, "P");
  AddRecorder(child, "C");
  Ref<GameObject> parentRef = parent;
  Ref<Recorder> childRecorder = child.GetComponent<Recorder>();
  // This frame gets Start out of the way and leaves half a fixed step, so the next 0.01 s frame
  // includes FixedUpdate.
  Application::Step(0.01f);
  Take();
  Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  Application::Step(0.01f);
  // Both OnDisable calls come before the first OnDestroy, and within each group the parent goes
  // first.
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update",
                                              "P.LateUpdate", "C.LateUpdate",
                                              "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_TRUE(parentRef == nullptr);
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(Scene::Active().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyWithDelayCountsGameTime) {
  auto& o = GameObject::Create("A");
  Ref<GameObject> ref = o;
  Destroy(o, 1.0f);
  Time::SetTimeScale(0.0f);
  Application::Advance(2.0f);
  EXPECT_TRUE(ref) << "game time stands still at time scale 0";
  Time::SetTimeScale(1.0f);
  // 0.9 s of game time is short of the 1 s delay; another 0.15 s makes 1.05 s. The two seconds at
  // scale 0 add nothing.
  Application::Advance(0.9f);
  EXPECT_TRUE(ref);
  Application::Advance(0.15f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateOfAnotherIsSafe) {
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  auto& ra = AddRecorder(a, "A");
  AddRecorder(b, "B");
  Ref<GameObject> bRef = b;
  // A was created first and updates first, so B is gone before its turn in the same frame and must
  // not be called.
  ra.onUpdate = [&](Recorder&) {
    if (bRef) DestroyImmediate(*bRef);
  };
  Application::Step(0.01f);
  const auto j = Take();
  EXPECT_FALSE(bRef);
  EXPECT_EQ(std::count(j.begin(), j.end(), "B.Update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "B.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ComponentDestroyingItsOwnObjectInUpdateIsSafe) {
  auto& a = GameObject::Create("A");
  auto& r = AddRecorder(a, "A");
  r.onUpdate = [](Recorder& self) { DestroyImmediate(self.gameObject()); };
  Ref<Recorder> ref = r;
  Application::Step(0.01f);
  EXPECT_FALSE(ref);
  // A second frame would call Update again if the loop still held the component.
  Application::Step(0.01f);
  const auto j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "A.Update"), 1);
}

TEST_F(LifecycleTest, DeactivationRunsOnDisableOnChildrenAndLookupsFindInactiveWhenAsked) {
  auto& root = GameObject::Create("Root");
  auto& mid = GameObject::Create("Mid", &root.transform());
  auto& leaf = GameObject::Create("Leaf", &mid.transform());
  AddRecorder(mid, "M");
  AddRecorder(leaf, "L");
  Take();
  mid.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"M.OnDisable", "L.OnDisable"}));
  // Without the argument the lookup passes over inactive objects; Root itself is active but has no
  // Recorder.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  Recorder* found = root.GetComponentInChildren<Recorder>(true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->label, "M");  // depth first: the shallower match comes first
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>()->label, "L");  // own components first
}

TEST_F(LifecycleTest, LookupOrderIsOwnComponentsThenChildrenInOrderDepthFirst) {
  auto& root = GameObject::Create("Root");
  auto& first = GameObject::Create("First", &root.transform());
  auto& deep = GameObject::Create("Deep", &first.transform());
  auto& second = GameObject::Create("Second", &root.transform());
  // second gets its component before deep does, so the result shows that the place in the tree
  // decides and not the order of adding.
  AddRecorder(second, "second");
  AddRecorder(deep, "deep");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->label, "deep");
  AddRecorder(root, "root");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->label, "root");
}

TEST_F(LifecycleTest, UpdateOnlyIsSkippedByOtherHookLists) {
  auto& o = GameObject::Create("A");
  auto& u = o.AddComponent<UpdateOnly>();
  // hooks is a bit mask of the per-frame callbacks a type overrides. Recorder also overrides
  // Awake, Start and others, which do not appear in it.
  EXPECT_EQ(TypeOf<UpdateOnly>().hooks, ComponentType::kUpdate);
  EXPECT_EQ(TypeOf<Recorder>().hooks,
            ComponentType::kUpdate | ComponentType::kFixedUpdate | ComponentType::kLateUpdate);
  // 0.1 s in frames of 0.02 s makes five updates.
  Application::Advance(0.1f, 0.02f);
  EXPECT_EQ(u.updates, 5);
}

TEST_F(LifecycleTest, QuitCallsOnApplicationQuitOnce) {
  AddRecorder(GameObject::Create("A"), "A");
  Take();
  Application::Quit();
  Application::Quit();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnApplicationQuit"}));
  EXPECT_TRUE(Application::isQuitting());
}

TEST_F(LifecycleTest, ResetUnloadsEverythingWithCallbacks) {
  AddRecorder(GameObject::Create("A"), "A");
  auto& keep = GameObject::Create("Keep");
  AddRecorder(keep, "K");
  GameObject::DontDestroyOnLoad(keep);
  Take();
  // Objects marked to outlive a scene load are unloaded here as well.
  Application::Reset();
  auto j = Take();
  // Sorting leaves the order between the two objects open, so the check is on which calls were
  // made.
  std::sort(j.begin(), j.end());
  EXPECT_EQ(j, (std::vector<std::string>{"A.OnDestroy", "A.OnDisable", "K.OnDestroy", "K.OnDisable"}));
  EXPECT_EQ(Scene::Active().rootCount(), 0u);
}
