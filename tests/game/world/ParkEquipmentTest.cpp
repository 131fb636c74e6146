/*
 * Plays the shipped polar park scene with injected keys and checks how its equipment areas,
 * pickups and pet respond to the keeper. The fixture loads the scene from a prepared save, puts
 * the game into play and offers helpers that walk the keeper and read its movement behaviour and
 * visible mesh groups. The parameterised test crosses one area without its item and then again
 * with it, in the same loaded scene. Everything after SetUp relies on the keeper found there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Screen.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "app/ShippedScenePlay.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "player/PlayerMovementManager.hpp"
#include "ui/UiGameComponents.hpp"
#include "world/FollowingFriend.hpp"
#include "world/ItemCollectible.hpp"
#include "world/WorldComponents.hpp"

using namespace menagerie;
using ItemType = ItemBase::ItemType;

namespace {

/// The shipped polar park (the one with every equipment area) from a fresh data folder, in play,
/// with the keeper walked by the keys.
class Park : public testing_support::ShippedScenePlay {
protected:
  void SetUp() override {
    ShippedScenePlay::SetUp();
    menagerie::RegisterPlayerComponents();
    // A save that stands in the polar park, so the scene switcher keeps it open.
    engine::PreferenceStore::Current().SetInt("MAP_ACTUAL1", 2);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Polar")) << (errors.empty() ? "" : errors.front());
    // The scene runs for half a second before the keeper is looked up, so its objects have had
    // frames to start in.
    engine::Application::Advance(0.5f, 0.02f);
    keeper = KLBehaviour::PLAYER.As<Player>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the helpers use
    // keeper without checking it.
    ASSERT_NE(keeper, nullptr);
    KLBehaviour::GAME.As<Game>()->SetState(Game::States::Playing);
  }

  static engine::Transform& Object(const char* path) {
    engine::GameObject* found = engine::Scene::Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->transform();
  }

  /// Puts the keeper down at `at`, standing still, and walks it west until it is `x` or further.
  void WalkWestTo(glm::vec3 at, float x) {
    keeper->transform().SetPosition(at);
    // Speed left over from an earlier walk would otherwise carry into this one.
    keeper->rbCharacter()->SetVelocity(glm::vec3(0.0f));
    engine::Application::Step(0.02f);
    engine::Input::InjectKey(engine::Key::A, true);
    // The loop gives up after 400 steps of 0.02 s, which is 8 s of game time, so a blocked keeper
    // fails the test instead of hanging it.
    for (int i = 0; i < 400 && keeper->transform().position().x > x; ++i) engine::Application::Step(0.02f);
    // The key is released before the assertion, which may return early and would leave it held
    // down.
    engine::Input::InjectKey(engine::Key::A, false);
    ASSERT_LE(keeper->transform().position().x, x) << "the keeper got stuck on the way";
  }

  const PlayerMovementBehaviour* walking() const { return keeper->playerMovementManager()->actualMovementBehaviour(); }
  bool Wears(const char* group) const {
    return keeper->GetComponentInChildren<engine::MeshRenderer>()->IsGroupVisible(group);
  }

};

// One equipment area: where it sits in the scene, the item it asks for, the mesh group that item
// shows on the keeper, and the movement expected without the item.
struct ParkAreaCase {
  const char* path;
  ItemType item;
  const char* group;
  enum { Slow, Frozen } without;
};

class EachArea : public Park, public ::testing::WithParamInterface<ParkAreaCase> {};

}  // namespace

TEST_P(EachArea, AsksTheKeeperForItsItemAndTheGroundAroundGivesWalkingBack) {
  const ParkAreaCase& c = GetParam();
  PlayerMovementManager& manager = *keeper->playerMovementManager();
  const glm::vec3 centre = Object(c.path).position();
  // The walk starts 8 units east of the centre and stops once the keeper is 1 unit from it or
  // closer, so a centre at x = 20 means walking from 28 to 21.
  const glm::vec3 east = centre + glm::vec3(8.0f, 0.0f, 0.0f);

  WalkWestTo(east, centre.x + 1.0f);
  // The cast gives both branches the common base pointer, and the comparison is by address against
  // the manager's own behaviours.
  EXPECT_EQ(walking(), c.without == ParkAreaCase::Slow ? static_cast<PlayerMovementBehaviour*>(manager.slowMovement())
                                                   : manager.frozenMovement());
  EXPECT_FALSE(Wears(c.group));

  DataManager& data = *KLBehaviour::DATAMANAGER.As<DataManager>();
  if (c.item == ItemType::Skis) data.SetItemSkiIsUnlocked(true);
  if (c.item == ItemType::IceSkates) data.SetItemIceSkatesIsUnlocked(true);
  if (c.item == ItemType::Boots) data.SetItemBootsIsUnlocked(true);
  // Starting again from the east makes the keeper enter the area anew, this time with the item
  // unlocked.
  WalkWestTo(east, centre.x + 1.0f);
  EXPECT_EQ(walking(), manager.defaultMovement()) << "the border put the keeper back to walking, the item keeps it";
  EXPECT_TRUE(Wears(c.group));

  // This walk goes on from where the keeper stands, through the rest of the area and out to 7
  // units west of its centre.
  WalkWestTo(keeper->transform().position(), centre.x - 7.0f);
  EXPECT_EQ(walking(), manager.defaultMovement());
  EXPECT_FALSE(Wears(c.group)) << "taken off on the ground beyond";
}

// The name generator drops the 15 characters of "EquipmentAreas/", leaving "SkiSlope" for the
// first case; a slash is not allowed in a GoogleTest parameter name.
INSTANTIATE_TEST_SUITE_P(Park, EachArea,
                         ::testing::Values(ParkAreaCase{"EquipmentAreas/SkiSlope", ItemType::Skis, "skis", ParkAreaCase::Slow},
                                           ParkAreaCase{"EquipmentAreas/IcePond", ItemType::IceSkates, "skates",
                                                    ParkAreaCase::Frozen},
                                           ParkAreaCase{"EquipmentAreas/DeepSnow", ItemType::Boots, "boots",
                                                    ParkAreaCase::Slow}),
                         [](const auto& info) { return std::string(info.param.path).substr(15); });

TEST_F(Park, OffersEveryItemAndBringsThePetToTheKeeper) {
  // Counts pickups by the numeric value of their item type, so each type met here must have a
  // value from 0 to 3.
  int offered[4] = {};
  for (ItemCollectible* pickup : engine::Scene::Find("ItemPickups")->GetComponentsInChildren<ItemCollectible>()) {
    ASSERT_NE(pickup->item.get(), nullptr);
    ++offered[static_cast<int>(pickup->item->itemType)];
  }
  EXPECT_EQ(offered[static_cast<int>(ItemType::Skis)], 1);
  EXPECT_EQ(offered[static_cast<int>(ItemType::IceSkates)], 1);
  EXPECT_EQ(offered[static_cast<int>(ItemType::Boots)], 1);

  FollowingFriend* pet = nullptr;
  // Only root objects are searched, so the pet must stand at the top level of the scene.
  for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
    if (auto* found = root->GetComponent<FollowingFriend>()) pet = found;
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(engine::Scene::Find("PetSpawner"), nullptr);
  engine::Input::InjectKey(engine::Key::W, true);
  engine::Application::Advance(1.0f, 0.02f);
  engine::Input::InjectKey(engine::Key::W, false);
  // With the key up the keeper gets no more walking input, and the pet has two seconds to close
  // the distance.
  engine::Application::Advance(2.0f, 0.02f);
  const glm::vec3 gap = pet->transform().position() - keeper->transform().position();
  // Height is left out of the distance: a gap of (1.5, 3, 1) measures about 1.8 and passes.
  EXPECT_LT(glm::length(glm::vec2(gap.x, gap.z)), 2.5f) << "the pet kept up on the park's walkable ground";
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not reached
  // on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}
