/*
 * Checks how the keeper's bag and the jeep's bag take turns. Boarding switches the keeper's zone
 * off and the jeep's on, animals caught on the drive follow the jeep, and ExitJeep moves them to
 * the keeper's bag and makes them follow the keeper. The hand-over happens within that call, while
 * the zones and marker are read after the landing. The last test covers which jeep receives the
 * saved upgrades.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animals/AnimalAI.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/player/JeepFixture.hpp"

using namespace menagerie;

namespace {

constexpr glm::vec3 kParked{6.0f, 0.0f, 0.0f};

class JeepCatcherTest : public testing_support::JeepTest {
protected:
  /// An animal already caught by `bag`'s owner, following it.
  AnimalAI& CaughtAnimal(CatcherBehaviour& bag, const std::string& name) {
    auto& object = engine::GameObject::Create(name);
    object.SetTag("Animal");
    auto& animal = object.AddComponent<AnimalAI>();
    // Marks the animal as caught by hand and puts it straight into the bag, with no countdown and
    // no check of capacity. That is how a test can fill a bag past its limit.
    animal.isCatch = true;
    // The bag sits on the zone, a child of the keeper or the jeep, so the parent is the one to
    // follow.
    animal.SetTarget(bag.transform().parent());
    bag.animals().emplace_back(animal);
    return animal;
  }
  static std::vector<std::string> Names(const CatcherBehaviour& bag) {
    std::vector<std::string> names;
    // An entry can outlive its animal, so it is tested before its name is read; a lost one shows
    // up in the comparison as a name of its own.
    for (const auto& animal : bag.animals()) names.push_back(animal ? animal->gameObject().name() : "(gone)");
    return names;
  }
  static bool ZoneOn(const CatcherBehaviour& zone) { return zone.GetComponent<engine::SphereCollider>()->enabled(); }
};

}  // namespace

TEST_F(JeepCatcherTest, TheJeepsZoneIsOnlyOnWhileTheKeeperRides) {
  data->SetPlayerLevel(3);
  CreateKeeperWithCatchZone();
  JeepController& jeep = PlaceParkedJeep(kParked);
  JeepCatcher& zone = CatcherOf(jeep);
  Play();
  EXPECT_EQ(zone.jeepController(), &jeep);
  EXPECT_FALSE(ZoneOn(zone));
  // Switched on first, so that finding it off aboard proves that boarding turned it off.
  keeperCatch->ActiveCatchZone();
  Board(jeep);
  EXPECT_TRUE(ZoneOn(zone));
  EXPECT_EQ(zone.preview->transform().localScale(), glm::vec3(3.0f)) << "the marker at the jeep zone's radius";
  EXPECT_FALSE(ZoneOn(*keeperCatch)) << "the keeper's own zone is off aboard";
  EXPECT_FALSE(keeper->isInCatchZone);
  jeep.ExitJeep();
  // A little over half a second, enough for the keeper to land and the jeep's marker to shrink to
  // nothing.
  Step(26);
  EXPECT_FALSE(ZoneOn(zone));
  EXPECT_EQ(zone.preview->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(ZoneOn(*keeperCatch)) << "landing does not switch the keeper's zone back on";
}

TEST_F(JeepCatcherTest, AnAnimalDrivenOverIsCaughtByTheJeepAndFollowsTheKeeperOnceItGetsOut) {
  data->SetPlayerLevel(3);
  CreateKeeperWithCatchZone();
  JeepController& jeep = PlaceParkedJeep(kParked);
  JeepCatcher& zone = CatcherOf(jeep);
  Play();
  Board(jeep);
  auto& object = engine::GameObject::Create("Wolf");
  object.SetTag("Animal");
  // About 8.2 from the parked jeep, well outside its radius of 3, so the wolf is not caught before
  // the drive. Its 2 to the side are less than the radius, so driving up brings it inside.
  object.transform().SetPosition(kParked + glm::vec3(2.0f, 0.0f, 8.0f));
  object.AddComponent<engine::SphereCollider>().isTrigger = true;
  AnimalAI& wolf = object.AddComponent<AnimalAI>();
  Hold(engine::Key::W);
  Step(30);
  Hold(engine::Key::W, false);
  ASSERT_TRUE(zone.Contains(wolf)) << "driven up to it";
  EXPECT_FALSE(keeperCatch->Contains(wolf)) << "the keeper aboard catches nothing itself";
  // At fifty steps a second this is 2.2 s, just over the catch time. The wolf then follows the
  // jeep, not the keeper sitting in it.
  Step(110);
  ASSERT_TRUE(wolf.isCatch);
  EXPECT_EQ(wolf.target(), &jeep.transform());
  jeep.ExitJeep();
  // Checked without a step in between: the wolf changes bag and target during ExitJeep, before the
  // keeper has landed.
  EXPECT_TRUE(keeperCatch->Contains(wolf));
  EXPECT_EQ(wolf.target(), &keeper->transform());
}

TEST_F(JeepCatcherTest, LeavingHandsTheJeepsBagToTheKeeperAfterItsOwnAnimals) {
  data->SetPlayerLevel(3);
  CreateKeeperWithCatchZone();
  JeepController& jeep = PlaceParkedJeep(kParked);
  JeepCatcher& zone = CatcherOf(jeep);
  Play();
  std::vector<std::string> expected;
  // Put into the keeper's bag before boarding. The later count of 12 in the jeep's bag shows that
  // boarding leaves these two where they are.
  for (int i = 0; i < 2; ++i) expected.push_back(CaughtAnimal(*keeperCatch, "Keeper" + std::to_string(i)).name());
  Board(jeep);
  for (int i = 0; i < 12; ++i) expected.push_back(CaughtAnimal(zone, "Jeep" + std::to_string(i)).name());
  ASSERT_EQ(zone.count(), 12);

  jeep.ExitJeep();
  // Comparing names in order catches an animal that is lost, doubled or placed ahead of the
  // keeper's own. The hand-over ignores the capacity, so 2 + 12 = 14 animals stay in a bag meant
  // for 3.
  EXPECT_EQ(Names(*keeperCatch), expected) << "the keeper's 2, then the jeep's 12 in their order";
  EXPECT_EQ(zone.count(), 0);
  EXPECT_TRUE(keeperCatch->CheckIsFull()) << "14 against a capacity of 3: over full, nothing dropped";
  for (const auto& animal : keeperCatch->animals()) EXPECT_EQ(animal->target(), &keeper->transform());

  const auto exits = Events("jeepExit");
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0]["jeep"], "Jeep(Clone)");
  EXPECT_EQ(exits[0]["animalsHandedOver"], 12);
  const auto entries = Events("jeepEnter");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["keeperLevel"], 3);
  EXPECT_EQ(entries[0]["superJeep"], false);
}

TEST_F(JeepCatcherTest, SavedJeepUpgradesComeBackOnTheOrdinaryJeepAfterARestart) {
  data->SetMaxCapacityVehicle(17);
  data->SetCatchSpeedVehicle(1.5f);
  data->SetCatchRadiusVehicle(3.75f);
  data->SetMoveSpeedVehicle(5.0f);
  // Closing the store takes the place of a restart: the upgrades have to come back from what was
  // saved.
  engine::PreferenceStore::CloseCurrent();

  CreateKeeperWithCatchZone();
  // The super jeep is placed first, so the ordinary one cannot be picked merely for being the
  // first in the scene.
  JeepController& super = PlaceParkedJeep(kParked + glm::vec3(0.0f, 0.0f, 12.0f), "Player/SuperJeep");
  JeepController& jeep = PlaceParkedJeep(kParked);
  Step();  // the game controller's start loads the upgrades
  ASSERT_EQ(keeper->jeepController.get(), &jeep);
  EXPECT_FLOAT_EQ(jeep.addedMoveSpeedInCatchZone, 5.0f);
  const JeepCatcher& zone = CatcherOf(jeep);
  EXPECT_EQ(zone.maximumCapacity, 17);
  EXPECT_FLOAT_EQ(zone.catchSpeed, 1.5f);
  EXPECT_FLOAT_EQ(zone.radius(), 3.75f);

  // The super jeep keeps what its scene gives it, also once it becomes the keeper's jeep.
  const JeepCatcher& superZone = CatcherOf(super);
  // Noted before boarding, since that is when the super jeep becomes the keeper's jeep and could
  // wrongly be given the ordinary jeep's upgrades.
  const CatcherUpgrades authored{superZone.maximumCapacity, superZone.catchSpeed, superZone.radius(),
                                 super.addedMoveSpeedInCatchZone};
  game->SetState(Game::States::Playing);
  Board(super);
  EXPECT_EQ(superZone.maximumCapacity, authored.maximumCapacity);
  EXPECT_FLOAT_EQ(superZone.catchSpeed, authored.catchSpeed);
  EXPECT_FLOAT_EQ(superZone.radius(), authored.catchRadius);
  EXPECT_FLOAT_EQ(super.addedMoveSpeedInCatchZone, authored.addedMoveSpeedInCatchZone);
  // Guards the comparison above: had the super jeep already received the saved 5 at the start, the
  // noted values would match and hide it.
  EXPECT_NE(super.addedMoveSpeedInCatchZone, 5.0f);
}
