/*
 * Checks the item pickups lying in the park: touching one unlocks its item for good, plays an
 * effect, logs one event and removes the pickup. The fixture adds a walking helper to the dressed
 * keeper of EquipmentTest, and the parameterized tests run the same steps for skis, skates and
 * boots from one table. A test dresses the keeper first, then spawns pickups and steps once so
 * that they start, because ownership is checked at that moment. The remaining tests cover the
 * floating motion, duplicates, a restart and a pickup with no item set.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.hpp"
#include "engine/render/Particles.hpp"
#include "engine/scene/Scene.hpp"
#include "game/world/EquipmentFixture.hpp"
#include "world/ItemCollectible.hpp"

using namespace menagerie;
using ItemType = ItemBase::ItemType;

namespace {

// One row per item: its template, its type, the PlayerItem method that reports entering its area,
// and the model group shown when it is worn. `name` is also the item name expected in the unlock
// event.
struct PickupCase {
  const char* name;
  const char* path;
  ItemType type;
  void (PlayerItem::*area)();
  const char* worn;
};

const PickupCase kPickups[] = {
    {"Skis", "World/Items/SkisPickup", ItemType::Skis, &PlayerItem::ActiveSki, "skis"},
    {"IceSkates", "World/Items/IceSkatesPickup", ItemType::IceSkates, &PlayerItem::ActiveIceSki, "skates"},
    {"Boots", "World/Items/BootsPickup", ItemType::Boots, &PlayerItem::ActiveBoots, "boots"},
};

class Pickup : public testing_support::EquipmentTest {
protected:
  static constexpr glm::vec3 kPickupAt{3.0f, 0.0f, 0.0f};

  /// Walks the keeper right, a physics step at a time, until `pickup` vanishes; false if it never
  /// does within two seconds.
  bool WalkInto(const engine::GameObject& pickup) {
    // The key stays down on return, so a second call walks on from the first pickup to the next. A
    // test that wants the keeper to stop calls HoldRight(false).
    HoldRight();
    for (int i = 0; i < 100; ++i) {
      Step();
      // A touched pickup is deactivated at once but destroyed later, so `pickup` is still a valid
      // reference here.
      if (!pickup.activeSelf()) return true;
    }
    return false;
  }

  bool Unlocked(ItemType type) const { return ItemBase::IsUnlocked(data, type); }

  // Counts objects at the top level of the active scene only; children with the same name are not
  // included.
  static int CountRoots(const char* name) {
    int count = 0;
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      count += root->name() == name ? 1 : 0;
    return count;
  }
};

class EachPickup : public Pickup, public ::testing::WithParamInterface<PickupCase> {};

}  // namespace

TEST_P(EachPickup, WalkingIntoItUnlocksItsItemForGoodWithAnEffectBesideTheKeeper) {
  const PickupCase& c = GetParam();
  Dress();
  engine::GameObject& pickup = Spawn(c.path, kPickupAt);
  // A Ref turns false once its object is destroyed, so it can be tested after the plain reference
  // has become invalid.
  engine::Ref<engine::GameObject> stillThere = pickup;
  Step();
  ASSERT_TRUE(WalkInto(pickup));
  // Checks the whole table, so unlocking a second item by mistake fails too.
  for (const PickupCase& other : kPickups) EXPECT_EQ(Unlocked(other.type), other.type == c.type) << other.name;

  engine::GameObject* effect = engine::Scene::Find("PickupSparkle(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(effect->GetComponent<engine::ParticleBurst>(), nullptr);
  const glm::vec3 offset = effect->transform().position() - Position();
  EXPECT_NEAR(glm::length(offset - ItemCollectible::EFFECT_OFFSET), 0.0f, 1e-3f);

  const auto unlocks = Events(ItemBase::UNLOCK_EVENT);
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]["item"], c.name);
  EXPECT_EQ(unlocks[0]["itemType"], static_cast<int>(c.type));
  // The event carries the place of the pickup, not of the keeper, who touches it from a little way
  // off.
  EXPECT_NEAR(unlocks[0]["x"].get<float>(), kPickupAt.x, 0.01f);
  EXPECT_NEAR(unlocks[0]["z"].get<float>(), kPickupAt.z, 0.01f);

  HoldRight(false);
  // 0.4 s is before the destruction at half a second, and the 0.2 s added below brings the total
  // to 0.6 s, after it.
  engine::Application::Advance(0.4f, 0.02f);
  EXPECT_TRUE(stillThere) << "destroyed half a second after it vanished";
  engine::Application::Advance(0.2f, 0.02f);
  EXPECT_FALSE(stillThere);
}

TEST_P(EachPickup, AnOwnedItemsPickupIsGoneAtStartAndAnotherItemsStays) {
  const PickupCase& c = GetParam();
  Dress();
  // Unlocked before the spawn, since a pickup that has already started stays even when its item
  // becomes owned.
  Unlock(c.type);
  engine::Ref<engine::GameObject> owned = Spawn(c.path, kPickupAt);
  // The index has to land on another row than `c`. A type with value 1 gives 1 % 3 = 1, the second
  // row, and one with value 3 wraps round to the first.
  const PickupCase& other = kPickups[(static_cast<int>(c.type) % std::size(kPickups))];
  engine::Ref<engine::GameObject> notOwned = Spawn(other.path, -kPickupAt);
  Step();
  EXPECT_FALSE(owned);
  EXPECT_TRUE(notOwned);
}

TEST_P(EachPickup, AnItemPickedUpInsideItsAreaCountsFromTheNextAreaEvent) {
  const PickupCase& c = GetParam();
  PlayerItem& equipment = Dress();
  (equipment.*c.area)();
  // Entering the area without the item switches away from the default movement. The pointer is
  // kept to show that the pickup alone does not switch it back.
  const PlayerMovementBehaviour* without = manager->actualMovementBehaviour();
  ASSERT_NE(without, manager->defaultMovement());
  // Half a unit from the keeper, close enough to be touched without walking.
  engine::GameObject& pickup = Spawn(c.path, Position() + glm::vec3(0.5f, 0.0f, 0.0f));
  Step(2);
  ASSERT_FALSE(pickup.activeSelf());
  EXPECT_EQ(manager->actualMovementBehaviour(), without);
  EXPECT_TRUE(WornGroups().empty());
  (equipment.*c.area)();
  EXPECT_EQ(manager->actualMovementBehaviour(), manager->defaultMovement());
  EXPECT_EQ(WornGroups(), std::vector<std::string>{c.worn});
}

// The names become part of the test names, so they must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Park, EachPickup, ::testing::ValuesIn(kPickups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pickup, FloatsAboveWherePlacedAndSpinsWhileItWaits) {
  struct Case {
    const char* name;
    float parentHeight;
    float placedHeight;
  };
  Dress();
  // Under the raised parent the pickup is placed at world height 2 + 0.5 = 2.5. This catches a
  // mix-up of local and world height that a parent at 0 would hide.
  for (const Case c : {Case{"on the ground", 0.0f, 0.0f}, Case{"under a raised parent", 2.0f, 0.5f}}) {
    SCOPED_TRACE(c.name);
    auto& parent = engine::GameObject::Create("Map");
    parent.transform().SetPosition({0.0f, c.parentHeight, 0.0f});
    const engine::GameObject* original = engine::Resources::Load("World/Items/SkisPickup");
    ASSERT_NE(original, nullptr);
    engine::GameObject& pickup = engine::Instantiate(*original, glm::vec3(0.0f, c.parentHeight + c.placedHeight, 6.0f),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &parent.transform());
    const engine::Transform& t = pickup.transform();
    const float placed = c.parentHeight + c.placedHeight;
    engine::Application::Advance(ItemCollectible::FLOAT_SECONDS / 2.0f, 0.02f);
    EXPECT_NEAR(t.position().y, placed + ItemCollectible::FLOAT_HEIGHT / 2.0f, 0.01f)
        << "in-out-sine is halfway at half time";
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1.0f) << "a quarter turn in 0.75 s";
    engine::Application::Advance(ItemCollectible::FLOAT_SECONDS / 2.0f, 0.02f);
    EXPECT_NEAR(t.position().y, placed + ItemCollectible::FLOAT_HEIGHT, 0.01f);
    // Half, half and one whole FLOAT_SECONDS add up to 3 s: the pickup has gone up and down once
    // and turned once, 120 degrees a second.
    engine::Application::Advance(ItemCollectible::FLOAT_SECONDS, 0.02f);
    EXPECT_NEAR(t.position().y, placed, 0.01f) << "and back down";
    EXPECT_NEAR(std::abs(t.eulerAngles().y), 0.0f, 1.0f) << "a whole turn every 3 s";
    engine::DestroyImmediate(parent);
  }
}

TEST_F(Pickup, ASecondPickupOfAnOwnedItemUnlocksNothingNew) {
  Dress();
  // Both shown: neither item was owned when they started.
  engine::GameObject& first = Spawn("World/Items/SkisPickup", {2.0f, 0.0f, 0.0f});
  // Spawned before the first is taken; one started afterwards would find the skis owned and vanish
  // at once.
  engine::GameObject& second = Spawn("World/Items/SkisPickup", {5.0f, 0.0f, 0.0f});
  Step();
  ASSERT_TRUE(WalkInto(first));
  ASSERT_TRUE(WalkInto(second));
  EXPECT_TRUE(Unlocked(ItemType::Skis));
  EXPECT_EQ(Events(ItemBase::UNLOCK_EVENT).size(), 1u);
  EXPECT_EQ(CountRoots("PickupSparkle(Clone)"), 2) << "each pickup still plays its effect";
}

TEST_F(Pickup, AnUnlockOutlivesARestart) {
  Dress();
  engine::GameObject& pickup = Spawn("World/Items/IceSkatesPickup", kPickupAt);
  Step();
  ASSERT_TRUE(WalkInto(pickup));
  HoldRight(false);

  // A later launch on the same installation: only the data folder is left.
  engine::Application::Reset();
  // The open store is closed as well, so the values read below come from what was saved and not
  // from memory.
  engine::PreferenceStore::CloseCurrent();
  CreatePublisher();
  // `data` is pointed at the new manager, because the getters below must not go through the one
  // from the first run.
  data = &engine::GameObject::Create("DataManager").AddComponent<DataManager>();
  EXPECT_TRUE(data->GetItemIceSkatesIsUnlocked());
  EXPECT_FALSE(data->GetItemSkiIsUnlocked());
  engine::Ref<engine::GameObject> again = Spawn("World/Items/IceSkatesPickup", kPickupAt);
  engine::Ref<engine::GameObject> skis = Spawn("World/Items/SkisPickup", -kPickupAt);
  engine::Application::Step(0.02f);
  EXPECT_FALSE(again) << "the owned skates are not shown again";
  EXPECT_TRUE(skis);
}

TEST_F(Pickup, APickupWithoutAnItemSaysSoAndUnlocksNothing) {
  Dress();
  auto& pickup = engine::GameObject::Create("StrayPickup");
  pickup.transform().SetPosition(kPickupAt);
  pickup.AddComponent<engine::SphereCollider>().isTrigger = true;
  // No item type is set on it, which has to be reported once, at start, with the object's name.
  pickup.AddComponent<ItemCollectible>();
  Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("StrayPickup"), std::string::npos) << errors[0];
  // It still vanishes on touch like the others, but without an unlock or an event.
  ASSERT_TRUE(WalkInto(pickup));
  for (const PickupCase& c : kPickups) EXPECT_FALSE(Unlocked(c.type)) << c.name;
  EXPECT_TRUE(Events(ItemBase::UNLOCK_EVENT).empty());
}
