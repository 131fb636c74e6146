/*
 * Checks how the ground decides what the keeper wears and how it walks. Dress builds the keeper
 * with its gear hidden, Unlock marks items as owned, and the area methods of PlayerItem are then
 * called directly. The results are read from three places: the active movement behaviour, the gear
 * groups visible on the model and the animator's ski flag. The last test instead walks the keeper
 * through a trigger zone and counts how often it is raised.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/world/EquipmentFixture.hpp"
#include "world/TriggerItemZone.hpp"

using namespace menagerie;
using ItemType = ItemBase::ItemType;

namespace {

class Equipment : public testing_support::EquipmentTest {};

// The order matters: the values index the array of movement behaviours in the test below.
enum class Walk { Default, Slow, Frozen };

struct AreaCase {
  const char* name;
  // The PlayerItem method that stands for stepping onto this kind of ground.
  void (PlayerItem::*enter)();
  ItemType asks;
  bool owned;
  Walk walk;
  std::vector<std::string> worn;
  bool itemSki;
};

class AreaRule : public Equipment, public ::testing::WithParamInterface<AreaCase> {};

}  // namespace

TEST_P(AreaRule, DecidesWhatTheKeeperWearsAndHowItWalks) {
  const AreaCase& c = GetParam();
  PlayerItem& equipment = Dress();
  // Ownership is set before the area method runs, because that call makes the decision. Unlock
  // does nothing for ItemType::None.
  if (c.owned) Unlock(c.asks);
  (equipment.*c.enter)();
  const PlayerMovementBehaviour* walks[] = {manager->defaultMovement(), manager->slowMovement(),
                                            manager->frozenMovement()};
  EXPECT_EQ(manager->actualMovementBehaviour(), walks[static_cast<int>(c.walk)]);
  EXPECT_EQ(WornGroups(), c.worn);
  EXPECT_EQ(ItemSki(), c.itemSki);
}

// Without its item, snow and deep snow slow the keeper and ice makes it slide. With the item it
// walks normally and wears one group. Boots leave the ski flag off.
INSTANTIATE_TEST_SUITE_P(
    Keeper, AreaRule,
    ::testing::Values(
        AreaCase{"SnowWithoutSkis", &PlayerItem::ActiveSki, ItemType::Skis, false, Walk::Slow, {}, false},
        AreaCase{"SnowWithSkis", &PlayerItem::ActiveSki, ItemType::Skis, true, Walk::Default, {"skis"}, true},
        AreaCase{"IceWithoutSkates", &PlayerItem::ActiveIceSki, ItemType::IceSkates, false, Walk::Frozen, {}, false},
        AreaCase{"IceWithSkates", &PlayerItem::ActiveIceSki, ItemType::IceSkates, true, Walk::Default, {"skates"},
                 true},
        AreaCase{"DeepSnowWithoutBoots", &PlayerItem::ActiveBoots, ItemType::Boots, false, Walk::Slow, {}, false},
        AreaCase{"DeepSnowWithBoots", &PlayerItem::ActiveBoots, ItemType::Boots, true, Walk::Default, {"boots"},
                 false},
        AreaCase{"OpenGroundOwningEverything", &PlayerItem::UnactiveItems, ItemType::None, true, Walk::Default, {},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Equipment, OwningOneItemDoesNotDressTheKeeperForAnotherArea) {
  PlayerItem& equipment = Dress();
  Unlock(ItemType::Skis);
  // Only skis are owned, so ice still gives the frozen movement and deep snow the slow one, with
  // nothing worn on either.
  equipment.ActiveIceSki();
  EXPECT_EQ(manager->actualMovementBehaviour(), manager->frozenMovement());
  EXPECT_TRUE(WornGroups().empty());
  equipment.ActiveBoots();
  EXPECT_EQ(manager->actualMovementBehaviour(), manager->slowMovement());
  EXPECT_TRUE(WornGroups().empty());
}

TEST_F(Equipment, EveryAreaTakesOffWhatWasWornFirst) {
  PlayerItem& equipment = Dress();
  // With everything owned each area has gear to put on, so comparing the whole list also proves
  // that the previous gear came off.
  for (ItemType type : {ItemType::Skis, ItemType::IceSkates, ItemType::Boots}) Unlock(type);
  equipment.ActiveSki();
  equipment.ActiveIceSki();
  EXPECT_EQ(WornGroups(), std::vector<std::string>{"skates"});
  equipment.ActiveBoots();
  EXPECT_EQ(WornGroups(), std::vector<std::string>{"boots"});
  EXPECT_FALSE(ItemSki()) << "boots walk; only skis and skates glide";
  equipment.ActiveSki();
  EXPECT_EQ(WornGroups(), std::vector<std::string>{"skis"});
  equipment.UnactiveItems();
  EXPECT_TRUE(WornGroups().empty());
  EXPECT_FALSE(ItemSki());
  EXPECT_EQ(manager->actualMovementBehaviour(), manager->defaultMovement());
}

TEST_F(Equipment, OpenGroundGivesNormalWalkingBackAfterSlowAndSlidingGround) {
  PlayerItem& equipment = Dress();
  for (void (PlayerItem::*area)() : {&PlayerItem::ActiveSki, &PlayerItem::ActiveIceSki, &PlayerItem::ActiveBoots}) {
    (equipment.*area)();
    // Nothing is unlocked here, so every area must change the walk. Without this check, the return
    // to normal below could pass with nothing having changed.
    ASSERT_NE(manager->actualMovementBehaviour(), manager->defaultMovement());
    equipment.UnactiveItems();
    EXPECT_EQ(manager->actualMovementBehaviour(), manager->defaultMovement());
  }
}

TEST_F(Equipment, GearStaysOnTheModelWhileTheKeeperIsHiddenAndShownAgain) {
  PlayerItem& equipment = Dress();
  Unlock(ItemType::Boots);
  equipment.ActiveBoots();
  // Deactivating the keeper also takes its child gear objects out of the active scene, and the
  // boots group must be visible again after the return.
  keeper->gameObject().SetActive(false);
  keeper->gameObject().SetActive(true);
  EXPECT_EQ(WornGroups(), std::vector<std::string>{"boots"});
}

TEST_F(Equipment, AnAreaReactsToTheKeeperWalkingInOnly) {
  Dress();
  auto& area = engine::GameObject::Create("SnowArea");
  area.transform().SetPosition({3.0f, 0.0f, 0.0f});
  // Centred on x = 3 and 1 wide, the area spans x from 2.5 to 3.5, and z from -2 to 2.
  area.AddComponent<engine::BoxCollider>().size = glm::vec3(1.0f, 2.0f, 4.0f);
  area.GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto& zone = area.AddComponent<TriggerItemZone>();
  int raised = 0;
  zone.onTriggerEnter.runtime.AddListener([&raised] { ++raised; });

  auto& animal = engine::GameObject::Create("Wolf");
  animal.SetTag("Animal");
  // At z = 1 the animal stands inside the area from the start, so a zone reacting to any body
  // would be raised within the five steps.
  animal.transform().SetPosition({3.0f, 0.0f, 1.0f});
  animal.AddComponent<engine::Rigidbody>().isKinematic = true;
  animal.AddComponent<engine::SphereCollider>().radius = 0.3f;
  Step(5);
  EXPECT_EQ(raised, 0) << "an animal standing in the area";

  HoldRight();
  Step(40);
  // Being past x = 5 means the keeper has left the far edge at 3.5, so the count below covers the
  // exit as well as the entry.
  ASSERT_GT(Position().x, 5.0f) << "the keeper walked through the area and out";
  EXPECT_EQ(raised, 1) << "once on the way in, nothing on the way out";
}
