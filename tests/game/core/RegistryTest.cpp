/*
 * Checks how behaviours find the game's singletons and how they join the reset event. Singletons
 * are placed on inactive roots, where they wait; creating an active component then runs the search
 * that fills the empty slots. That same step decides whether the new component subscribes to
 * resets, so the order of creation matters throughout. Resets are observed through a shared log of
 * object names, emptied before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.hpp"
#include "core/KLBehaviour.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/GameFixture.hpp"

using namespace menagerie;
using engine::GameObject;

namespace {

// Shared by all listeners, and its order is the order in which they were called.
std::vector<std::string> resetLog;

/// Records its resets by object name; may create another component while the reset runs.
class ResetListener : public KLBehaviour {
public:
  bool spawnOnReset = false;
  void OnReset() override {
    resetLog.push_back(gameObject().name());
    if (spawnOnReset) {
      // Cleared before the new component is made, so this listener spawns once however many resets
      // follow.
      spawnOnReset = false;
      GameObject::Create("Spawned").AddComponent<ResetListener>();
    }
  }
};

// Stand-ins for the singletons whose real types live in the layers above core.
class StandInGame : public ResetListener {};
class StandInResources : public ResetListener {};
class StandInPlayer : public ResetListener {};
class StandInCam : public ResetListener {};

class RegistryTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    resetLog.clear();
    KLBehaviour::GAME.Bind<StandInGame>();
    KLBehaviour::RESOURCESMANAGER.Bind<StandInResources>();
    KLBehaviour::PLAYER.Bind<StandInPlayer>();
    KLBehaviour::CAM.Bind<StandInCam>();
  }

  /// An inactive root: its components wait for a later creation step to find them.
  static GameObject& DormantRoot(const char* name) {
    auto& root = GameObject::Create(name);
    // Switched off before components are added, so adding one does not start the search while the
    // hierarchy is still half built.
    root.SetActive(false);
    return root;
  }
  static GameObject& Child(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent.transform());
  }
  /// Every singleton on one dormant root.
  static GameObject& AllSingletons(const char* name) {
    auto& root = DormantRoot(name);
    root.AddComponent<StandInGame>();
    root.AddComponent<DataManager>();
    root.AddComponent<StandInResources>();
    root.AddComponent<StandInPlayer>();
    root.AddComponent<StandInCam>();
    return root;
  }
  static ResetListener& Probe(const char* name) {
    return GameObject::Create(name).AddComponent<ResetListener>();
  }
};

}  // namespace

TEST_F(RegistryTest, EarlierRootWinsThenOwnComponentsBeforeChildrenInactiveIncluded) {
  auto& first = DormantRoot("First");
  // Sits two levels down in an inactive root, and still beats the game component placed directly
  // on the second root, because roots are searched one after another.
  auto& hiddenGame = Child(Child(first, "Deep"), "Deeper").AddComponent<StandInGame>();
  auto& second = DormantRoot("Second");
  second.AddComponent<StandInGame>();
  auto& childCam = Child(second, "CamChild").AddComponent<StandInCam>();
  // Added after the child's camera, yet it wins: the object's own components come before those of
  // its children, whatever the order of creation.
  auto& ownCam = second.AddComponent<StandInCam>();
  auto& third = AllSingletons("Third");
  // Being active, this one triggers the search over the three dormant roots. The third root
  // supplies what the first two lack.
  Probe("Probe");

  EXPECT_EQ(KLBehaviour::GAME.get(), &hiddenGame);
  EXPECT_EQ(KLBehaviour::CAM.get(), &ownCam);
  EXPECT_NE(KLBehaviour::CAM.get(), &childCam);
  EXPECT_EQ(KLBehaviour::PLAYER.get(), third.GetComponent<StandInPlayer>());
  EXPECT_EQ(KLBehaviour::DATAMANAGER.get(), third.GetComponent<DataManager>());
  EXPECT_TRUE(KLBehaviour::IsInit());
}

TEST_F(RegistryTest, ComponentThatCompletesTheRegistryIsNotSubscribed) {
  AllSingletons("Singletons");
  // Its creation fills the last slot, and a component that finds the registry complete through its
  // own search is left out of the reset event. The next one finds it already complete and
  // subscribes.
  Probe("Completer");
  ASSERT_TRUE(KLBehaviour::IsInit());
  Probe("Later");
  KLBehaviour::onReset.Invoke();
  EXPECT_EQ(resetLog, (std::vector<std::string>{"Later"}));
}

TEST_F(RegistryTest, IncompleteRegistrySubscribesEveryComponentAndPublisherSlotIsNotTested) {
  auto& root = DormantRoot("NoCam");
  root.AddComponent<StandInGame>();
  root.AddComponent<DataManager>();
  root.AddComponent<StandInResources>();
  root.AddComponent<StandInPlayer>();
  // The publisher's slot gets filled but does not stand in for the absent camera, so the registry
  // stays incomplete and both probes subscribe.
  auto& publisher = CreatePublisher();
  Probe("A");
  Probe("B");
  EXPECT_FALSE(KLBehaviour::IsInit());
  EXPECT_EQ(KLBehaviour::KLMANAGER.get(), &publisher);
  KLBehaviour::onReset.Invoke();
  EXPECT_EQ(resetLog, (std::vector<std::string>{"A", "B"}));
}

TEST_F(RegistryTest, DestroyedSingletonIsRefilledWhileLiveOnesStay) {
  auto& root = AllSingletons("Singletons");
  Probe("Completer");
  Probe("Subscribed");
  KLBehaviour* game = KLBehaviour::GAME.get();
  // Only the component is destroyed, so its root and the other singletons live on and just the
  // camera slot becomes empty.
  engine::DestroyImmediate(*root.GetComponent<StandInCam>());
  EXPECT_TRUE(KLBehaviour::CAM.empty());
  EXPECT_FALSE(KLBehaviour::IsInit());

  // This camera is active, so it runs the search itself and fills the slot with itself. That
  // completes the registry again, which leaves it unsubscribed just like the first completer.
  auto& newCam = GameObject::Create("NewCam").AddComponent<StandInCam>();
  EXPECT_EQ(KLBehaviour::CAM.get(), &newCam);
  EXPECT_EQ(KLBehaviour::GAME.get(), game);
  KLBehaviour::onReset.Invoke();
  EXPECT_EQ(resetLog, (std::vector<std::string>{"Subscribed"})) << "the new camera completed the registry";
}

TEST_F(RegistryTest, AccessorsGiveTheSlotsTypedAndNullForAnotherType) {
  AllSingletons("Singletons");
  auto& probe = Probe("Probe");
  EXPECT_EQ(probe.dataManager(), KLBehaviour::DATAMANAGER.get());
  EXPECT_EQ(probe.player<StandInPlayer>(), KLBehaviour::PLAYER.get());
  // Asking for a type other than the one in the slot gives null rather than a wrongly typed
  // pointer.
  EXPECT_EQ(probe.player<StandInCam>(), nullptr);
}

TEST_F(RegistryTest, ResetRaiseRunsOnTheListAsItStoodAndInSubscriptionOrder) {
  auto& first = Probe("First");
  first.spawnOnReset = true;
  Probe("Second");
  KLBehaviour::onReset.Invoke();
  // "Spawned" subscribes in the middle of this raise and is not called until the next one, where
  // it comes last.
  EXPECT_EQ(resetLog, (std::vector<std::string>{"First", "Second"}));
  resetLog.clear();
  KLBehaviour::onReset.Invoke();
  EXPECT_EQ(resetLog, (std::vector<std::string>{"First", "Second", "Spawned"}));
}

TEST_F(RegistryTest, DestroyedComponentLeavesTheResetEvent) {
  auto& gone = Probe("Gone");
  Probe("Stays");
  engine::DestroyImmediate(gone.gameObject());
  KLBehaviour::onReset.Invoke();
  EXPECT_EQ(resetLog, (std::vector<std::string>{"Stays"}));
  // The count shows that the entry was removed from the list, not merely skipped during the raise.
  EXPECT_EQ(KLBehaviour::onReset.listenerCount(), 1u);
}
