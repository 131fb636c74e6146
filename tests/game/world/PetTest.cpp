/*
 * Plays the keeper's scene with the shipped pet in it and watches how the pet appears, follows,
 * reacts to taps and clears up its effects. A test that needs the pet calls BringPet first: it
 * places a spawner marker, steps once so the marker's start runs, and returns the pet found among
 * the scene roots. From there the test moves time on with Step or Advance and reads the outcome
 * from the animator, the distance to the keeper and the root objects. The seed set in SetUp
 * matters, because the tap test relies on which reaction is drawn.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Tappable.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavWalkable.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "game/player/KeeperFixture.hpp"
#include "support/PointerGestures.hpp"
#include "world/EmojiFriend.hpp"
#include "world/FollowingFriend.hpp"
#include "world/FollowingFriendSpawner.hpp"

using namespace menagerie;

namespace {

/// The keeper walking on open, walkable ground with the shipped pet brought in by its spawner.
class Pet : public testing_support::KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    // Seeded before play starts so the draws repeat from run to run; another seed could draw
    // idling as the tap reaction and stop that test.
    engine::Random::InitState(11);
    engine::GameObject::Create("Ground").AddComponent<engine::NavWalkable>().size = glm::vec2(60.0f);
    Play();
  }

  /// Places the spawner marker and runs its start; returns the pet it made.
  FollowingFriend& BringPet() {
    const engine::GameObject* pet = engine::Resources::Load("World/Pet/Pet");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void and
    // this one returns a reference.
    EXPECT_NE(pet, nullptr);
    auto& marker = engine::GameObject::Create("PetSpawner");
    marker.transform().SetPosition({-8.0f, 0.0f, 5.0f});
    marker.AddComponent<FollowingFriendSpawner>().followingFriendTemplate = pet->GetComponent<FollowingFriend>();
    // Kept as a Ref so a test can still ask about the marker after it has destroyed itself; it
    // then tests false.
    spawner = marker;
    Step();
    FollowingFriend* found = nullptr;
    // The pet has no parent, so looking through the scene roots is enough. If several roots
    // carried the component, the last one would be returned.
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      if (auto* friendly = root->GetComponent<FollowingFriend>()) found = friendly;
    EXPECT_NE(found, nullptr);
    pet = found ? &found->gameObject() : nullptr;
    return *found;
  }

  int Animation(const FollowingFriend& pet) const {
    return pet.GetComponentInChildren<engine::Animator>()->GetInteger("animation");
  }
  // Measured on the ground plane, leaving height out: an offset of (3, 1, 4) gives 5.
  float DistanceToKeeper(const FollowingFriend& pet) const {
    const glm::vec3 d = pet.transform().position() - Position();
    return glm::length(glm::vec2(d.x, d.z));
  }

  /// Walks the keeper right for `seconds`, then lets go.
  static void WalkRight(float seconds) {
    engine::Input::InjectKey(engine::Key::D, true);
    // The cast cuts off any part step. With a fixed step of 0.02, half a second comes to 25 steps.
    Step(static_cast<int>(seconds / engine::Time::fixedDeltaTime));
    engine::Input::InjectKey(engine::Key::D, false);
  }

  // Finds emojis by name: rfind with position 0 is a prefix test, so "Emoji(Clone)" counts and
  // "MyEmoji" does not.
  static std::vector<engine::GameObject*> Emojis() {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      if (root->name().rfind("Emoji", 0) == 0) found.push_back(root);
    return found;
  }

  /// A finger tapping the pet on screen, through the game camera.
  static void TapOnScreen(const FollowingFriend& pet) {
    // The tap system gets its ray from this hook. The camera is looked up on each call, and
    // returning false reports that there is no ray when no main camera exists.
    engine::WorldTaps::SetScreenRay([](glm::vec2 pixel, glm::vec3& origin, glm::vec3& direction) {
      const engine::Camera* camera = engine::Camera::main();
      if (!camera) return false;
      const engine::Ray ray = camera->ScreenPointToRay(pixel);
      origin = ray.origin;
      direction = ray.direction;
      return true;
    });
    const engine::Tappable* target = pet.GetComponent<engine::Tappable>();
    // Aims at the centre of the tappable area rather than the pet's pivot: local centre to world,
    // then to screen, with the depth dropped for the gesture.
    const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(pet.transform().TransformPoint(target->center));
    testing_support::PointerGestures::Tap(glm::vec2(at));
  }

  engine::Ref<engine::GameObject> spawner;
};

}  // namespace

TEST_F(Pet, TheSpawnerBringsThePetInAtTheKeeperWithAPuffAndGoes) {
  // Away from the marker at (-8, 0, 5), so a pet that appeared at the marker instead of at the
  // keeper would fail the distance check.
  keeper->transform().SetPosition({2.0f, 0.0f, 3.0f});
  FollowingFriend& pet = BringPet();
  EXPECT_NEAR(glm::distance(pet.transform().position(), glm::vec3(2.0f, 0.0f, 3.0f)), 0.0f, 0.05f);
  EXPECT_EQ(pet.transform().parent(), nullptr);
  EXPECT_FALSE(spawner) << "the marker removes itself";
  EXPECT_EQ(pet.target(), &keeper->transform());

  engine::GameObject* poof = engine::Scene::Find("Poof(Clone)");
  ASSERT_NE(poof, nullptr);
  EXPECT_NEAR(glm::distance(poof->transform().position(), pet.transform().position() + glm::vec3(0, 1, 0)), 0.0f,
              0.05f);
  EXPECT_EQ(poof->transform().localScale(), glm::vec3(FollowingFriend::POOF_SCALE));
  const glm::quat tilted = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  // The absolute value accepts q and -q, which are the same rotation. A dot product of 0.999
  // allows a difference of about 5 degrees.
  EXPECT_GT(std::abs(glm::dot(poof->transform().rotation(), tilted)), 0.999f);
}

TEST_F(Pet, RunsAfterTheKeeperAndIdlesWhereItsAgentStops) {
  FollowingFriend& pet = BringPet();
  const float stop = pet.agent()->stoppingDistance;
  ASSERT_GT(stop, 0.5f) << "the template keeps the pet off the keeper's heels";
  engine::Input::InjectKey(engine::Key::D, true);
  Step(25);
  EXPECT_EQ(Animation(pet), FollowingFriend::kRun);
  Step(25);
  engine::Input::InjectKey(engine::Key::D, false);
  // Makes sure the keeper really got away; without that the later distances would say nothing
  // about following.
  ASSERT_GT(Position().x, 6.0f);
  EXPECT_GT(DistanceToKeeper(pet), stop) << "the keeper outruns it at first";

  engine::Application::Advance(3.0f, 0.02f);
  const float settled = DistanceToKeeper(pet);
  // The band is wider on the near side, so the pet may come to rest a little inside its stopping
  // distance. For a distance of 2 it accepts 1.4 to 2.2.
  EXPECT_GT(settled, stop - 0.6f);
  EXPECT_LT(settled, stop + 0.2f);
  EXPECT_EQ(pet.agent()->velocity(), glm::vec3(0.0f));
  EXPECT_EQ(Animation(pet), FollowingFriend::kIdle);

  engine::Application::Advance(3.0f, 0.02f);
  EXPECT_NEAR(DistanceToKeeper(pet), settled, 0.05f) << "a standing pet does not creep onto the keeper";
}

TEST_F(Pet, ATapOnTheStandingPetPopsAnEmojiAndKeepsItsAnimationUntilItRuns) {
  FollowingFriend& pet = BringPet();
  engine::Application::Advance(1.0f, 0.02f);
  ASSERT_EQ(Animation(pet), FollowingFriend::kIdle);
  TapOnScreen(pet);
  const auto emojis = Emojis();
  ASSERT_EQ(emojis.size(), 1u);
  EXPECT_NEAR(glm::distance(emojis[0]->transform().position(),
                            pet.transform().position() + glm::vec3(0.0f, EmojiFriend::EMOJI_HEIGHT, 0.0f)),
              0.0f, 0.05f);
  EXPECT_TRUE(pet.isTouched);
  const int reaction = Animation(pet);
  EXPECT_GE(reaction, FollowingFriend::kFirstReaction);
  EXPECT_LE(reaction, FollowingFriend::kLastReaction);
  // Idling has to be ruled out here, or the later checks could not tell a kept reaction from a pet
  // that had gone back to idle.
  ASSERT_NE(reaction, FollowingFriend::kIdle) << "this seed must draw a reaction other than idling";

  engine::Application::Advance(1.0f, 0.02f);
  EXPECT_EQ(Animation(pet), reaction) << "still standing";
  // Running is what ends the reaction: it replaces the animation and clears isTouched, so the pet
  // idles when it next stops.
  WalkRight(0.5f);
  EXPECT_EQ(Animation(pet), FollowingFriend::kRun);
  EXPECT_FALSE(pet.isTouched);
  engine::Application::Advance(3.0f, 0.02f);
  EXPECT_EQ(Animation(pet), FollowingFriend::kIdle) << "the reaction is over once it has run";
}

TEST_F(Pet, ATapOnTheRunningPetPopsAnEmojiAndItRunsOnFromTheNextFrame) {
  FollowingFriend& pet = BringPet();
  engine::Input::InjectKey(engine::Key::D, true);
  Step(20);
  ASSERT_EQ(Animation(pet), FollowingFriend::kRun);
  // Calling the handler directly leaves out the camera and the pointer, so the test covers just
  // the response of a pet in motion.
  pet.GetComponent<engine::Tappable>()->OnTap();
  EXPECT_EQ(Emojis().size(), 1u);
  Step();
  EXPECT_EQ(Animation(pet), FollowingFriend::kRun);
  EXPECT_FALSE(pet.isTouched);
}

TEST_F(Pet, EveryEmojiEndsAndRemovesItself) {
  FollowingFriend& pet = BringPet();
  engine::Application::Advance(1.0f, 0.02f);
  // Four calls per table entry make it likely that many different emojis appear, though random
  // draws cannot promise it. No time passes between calls, so they are all due to end within the
  // same wait.
  for (std::size_t i = 0; i < pet.GetComponent<EmojiFriend>()->emojiTab.size() * 4; ++i) pet.PlayRandomAnim();
  ASSERT_FALSE(Emojis().empty());
  engine::Application::Advance(3.0f, 0.02f);
  EXPECT_TRUE(Emojis().empty());
  EXPECT_EQ(engine::Scene::Find("Poof(Clone)"), nullptr) << "nor does the appearance puff stay";
}

TEST_F(Pet, ASpawnerWithoutAPetSaysSoAndStillGoes) {
  auto& marker = engine::GameObject::Create("EmptySpawner");
  marker.AddComponent<FollowingFriendSpawner>();
  // Taken before the step, since the marker destroys itself during it and the plain reference must
  // not be used afterwards.
  engine::Ref<engine::GameObject> gone = marker;
  Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("EmptySpawner"), std::string::npos) << errors[0];
  EXPECT_FALSE(gone);
}
