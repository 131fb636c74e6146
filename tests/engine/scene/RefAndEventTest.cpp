/*
 * Checks two guards against destroyed objects: Ref, which reads null once its object or component
 * is gone, and Event, which skips listeners whose owner is gone. Listener collects the values it
 * is called with, so the tests can read which callbacks ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Event.hpp"
#include "engine/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Listener : public Behaviour {
public:
  std::vector<int> got;
  void OnValue(int v) { got.push_back(v); }
  // The negated value tells this callback's entries from those of OnValue.
  void OnOther(int v) { got.push_back(-v); }
};

class RefAndEventTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(RefAndEventTest, RefReadsNullAfterDestructionOfObjectOrComponent) {
  auto& o = GameObject::Create("A");
  auto& l = o.AddComponent<Listener>();
  Ref<GameObject> objectRef = o;
  Ref<Listener> componentRef = l;
  Ref<Behaviour> baseRef = componentRef;
  EXPECT_EQ(componentRef.get(), &l);
  DestroyImmediate(l);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_TRUE(objectRef);
  EXPECT_EQ(o.GetComponent<Listener>(), nullptr);
  DestroyImmediate(o);
  EXPECT_TRUE(objectRef == nullptr);
  EXPECT_TRUE(Ref<GameObject>() == nullptr);
}

TEST_F(RefAndEventTest, MemberListenersAreRemovedByTheSamePair) {
  auto& l = GameObject::Create("A").AddComponent<Listener>();
  Event<int> e;
  e.AddListener(&l, &Listener::OnValue);
  e.AddListener(&l, &Listener::OnOther);
  e.RemoveListener(&l, &Listener::OnValue);
  e.RemoveListener(&l, &Listener::OnValue);  // absent: nothing happens
  e.Invoke(3);
  EXPECT_EQ(l.got, (std::vector<int>{-3}));
}

TEST_F(RefAndEventTest, RaiseWorksOnTheListAsItStoodWhenItBegan) {
  Event<> e;
  std::vector<std::string> calls;
  int lateToken = 0;
  int secondToken = 0;
  // The tokens are captured by reference because secondToken gets its value only after this
  // listener is added. On the first raise "second" still runs although it was just removed, and
  // "late" waits for a later raise.
  e.AddListener([&] {
    calls.push_back("first");
    lateToken = e.AddListener([&] { calls.push_back("late"); });
    e.RemoveListener(secondToken);
  });
  secondToken = e.AddListener([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // Removes the listener the first raise added. The next raise adds a new one, which again does
  // not run in that raise.
  e.RemoveListener(lateToken);
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(RefAndEventTest, ListenerOfADestroyedComponentIsSkipped) {
  auto& o = GameObject::Create("A");
  auto& l = o.AddComponent<Listener>();
  Event<int> e;
  e.AddListener(&l, &Listener::OnValue);
  DestroyImmediate(o);
  Application::Step(0.01f);  // frees the destroyed object's memory
  e.Invoke(1);               // must not touch it
  SUCCEED();
}

TEST_F(RefAndEventTest, LambdaListenerActingForADestroyedOwnerIsSkippedAndDropped) {
  auto& owner = GameObject::Create("Zone");
  Event<int> e;
  std::vector<int> got;
  e.AddListener(owner, [&got](int v) { got.push_back(v); });
  e.AddListener([&got](int v) { got.push_back(-v); });
  e.Invoke(1);
  DestroyImmediate(owner);
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<int>{1, -1, -2}));
  // The count is read after one more add: the ownerless listener and this one make 2.
  e.AddListener([](int) {});
  EXPECT_EQ(e.listenerCount(), 2u) << "the dead owner's listener is gone, the others stay";
}
