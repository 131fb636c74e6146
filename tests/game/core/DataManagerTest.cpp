/*
 * Checks how DataManager turns game values into entries of the preference store and back. The
 * fixture builds one DataManager per test, and the tests write through its setters and read the
 * raw store, or plant raw values and read them through its getters, so both the key spelling and
 * the conversions are pinned. A parameterised suite covers what a getter gives when nothing was
 * saved. The later tests cover bounds, the tutorial summary, the sample-dependent map default,
 * deletion and the hand-over of saved upgrades to the bound keeper.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "core/DataManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/GameFixture.hpp"

using namespace menagerie;
using engine::GameObject;
using engine::PreferenceStore;

namespace {

// No publisher is created here, so a test that needs one calls CreatePublisher itself. The default
// saved map of 0 in the FreshSave table holds for this case without a publisher.
class DataManagerTest : public testing_support::GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    data = &GameObject::Create("DataManager").AddComponent<DataManager>();
  }
  // Asks for the current store on each call instead of keeping a reference, because a reference
  // taken before CloseCurrent must not be used after it.
  static PreferenceStore& Store() { return PreferenceStore::Current(); }
  DataManager* data = nullptr;
};

// One getter and the value it must give on an untouched save. The result is widened to double so
// that int, float and bool getters fit in one table; a bool reads as 0 or 1.
struct DefaultCase {
  const char* name;
  std::function<double(const DataManager&)> read;
  double expected;
};

// Joins the fixture with the table, so each row runs SetUp again and gets its own DataManager. A
// row therefore can't see a value written for another one.
class FreshSave : public DataManagerTest, public ::testing::WithParamInterface<DefaultCase> {};

}  // namespace

TEST_P(FreshSave, ReadsItsDefault) { EXPECT_DOUBLE_EQ(GetParam().read(*data), GetParam().expected); }

// Changing a default changes what players without that entry see, so each one is pinned here.
// Upgrade levels start at 1 while the values they belong to have defaults of their own, for
// example a capacity of 3 on foot and 15 for the vehicle. GetNumCharacter gives -1 until a
// character is chosen, which keeps "none chosen" apart from character 0. The row name becomes the
// test name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FreshSave,
    ::testing::Values(
        DefaultCase{"Level", [](const DataManager& d) { return d.GetLevel(); }, 1},
        DefaultCase{"Currency", [](const DataManager& d) { return d.GetCurrency(); }, 40},
        DefaultCase{"PlayerLevel", [](const DataManager& d) { return d.GetPlayerLevel(); }, 0},
        DefaultCase{"MaxCapacity", [](const DataManager& d) { return d.GetMaxCapacity(); }, 3},
        DefaultCase{"MoveSpeed", [](const DataManager& d) { return d.GetMoveSpeed(); }, 0},
        DefaultCase{"CatchSpeed", [](const DataManager& d) { return d.GetCatchSpeed(); }, 2},
        DefaultCase{"CatchRadius", [](const DataManager& d) { return d.GetCatchRadius(); }, 3},
        DefaultCase{"MaxCapacityVehicle", [](const DataManager& d) { return d.GetMaxCapacityVehicle(); }, 15},
        DefaultCase{"MoveSpeedVehicle", [](const DataManager& d) { return d.GetMoveSpeedVehicle(); }, 3},
        DefaultCase{"CatchSpeedVehicle", [](const DataManager& d) { return d.GetCatchSpeedVehicle(); }, 2},
        DefaultCase{"CatchRadiusVehicle", [](const DataManager& d) { return d.GetCatchRadiusVehicle(); }, 3},
        DefaultCase{"MaxCapacityUpgradeLevel", [](const DataManager& d) { return d.GetMaxCapacityUpgradeLevel(); }, 1},
        DefaultCase{"MoveSpeedUpgradeLevel", [](const DataManager& d) { return d.GetMoveSpeedUpgradeLevel(); }, 1},
        DefaultCase{"CatchSpeedUpgradeLevel", [](const DataManager& d) { return d.GetCatchSpeedUpgradeLevel(); }, 1},
        DefaultCase{"CatchRadiusUpgradeLevel", [](const DataManager& d) { return d.GetCatchRadiusUpgradeLevel(); }, 1},
        DefaultCase{"MaxCapacityVehicleUpgradeLevel",
                    [](const DataManager& d) { return d.GetMaxCapacityVehicleUpgradeLevel(); }, 1},
        DefaultCase{"MoveSpeedVehicleUpgradeLevel",
                    [](const DataManager& d) { return d.GetMoveSpeedVehicleUpgradeLevel(); }, 1},
        DefaultCase{"CatchSpeedVehicleUpgradeLevel",
                    [](const DataManager& d) { return d.GetCatchSpeedVehicleUpgradeLevel(); }, 1},
        DefaultCase{"CatchRadiusVehicleUpgradeLevel",
                    [](const DataManager& d) { return d.GetCatchRadiusVehicleUpgradeLevel(); }, 1},
        DefaultCase{"TutoStepOne", [](const DataManager& d) { return d.GetTutoStepOne(); }, 0},
        DefaultCase{"TutoStepTwo", [](const DataManager& d) { return d.GetTutoStepTwo(); }, 0},
        DefaultCase{"TutoStepThree", [](const DataManager& d) { return d.GetTutoStepThree(); }, 0},
        DefaultCase{"TutoStepFour", [](const DataManager& d) { return d.GetTutoStepFour(); }, 0},
        DefaultCase{"TutoStepFive", [](const DataManager& d) { return d.GetTutoStepFive(); }, 0},
        DefaultCase{"TutoStepSix", [](const DataManager& d) { return d.GetTutoStepSix(); }, 0},
        DefaultCase{"ItemSki", [](const DataManager& d) { return d.GetItemSkiIsUnlocked(); }, 0},
        DefaultCase{"ItemIceSkates", [](const DataManager& d) { return d.GetItemIceSkatesIsUnlocked(); }, 0},
        DefaultCase{"ItemBoots", [](const DataManager& d) { return d.GetItemBootsIsUnlocked(); }, 0},
        DefaultCase{"AnimalCollection", [](const DataManager& d) { return d.GetAnimalCollectionIsCaught("Panda"); }, 0},
        DefaultCase{"PaymentZone", [](const DataManager& d) { return d.GetPaymentZoneHasSpawn("Zone1"); }, 0},
        DefaultCase{"SavedMapWithoutPublisher", [](const DataManager& d) { return d.GetSavedMap(); }, 0},
        DefaultCase{"SavedTransiMap", [](const DataManager& d) { return d.GetSavedTransiMap(); }, 0},
        DefaultCase{"NumCharacter", [](const DataManager& d) { return d.GetNumCharacter(); }, -1},
        DefaultCase{"TutorialStatus", [](const DataManager& d) { return d.GetTutorialStatus(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes through the setters and reads the raw store, because a renamed key would orphan existing
// saves without any getter noticing. The parts are joined without a separator: ANIMAL_COLLECTION,
// identifier 7 and version 1 give ANIMAL_COLLECTION71. GetKey shows the same rule for a key
// without an identifier, LEVEL becoming LEVEL1.
TEST_F(DataManagerTest, StoredKeysAreTheLogicalKeyThenIdentifierThenVersion) {
  data->SetCurrency(77);
  data->SetPaymentZoneHasSpawn("", true);
  data->SetPaymentZoneHasSpawn("North", true);
  data->SetAnimalCollectionIsCaught("7", true);
  data->SetPseudo("Keeper");
  EXPECT_EQ(Store().GetInt("CURRENCY1"), 77);
  EXPECT_EQ(Store().GetInt("PAYMENT_ZONE_SPAWN1"), 1);
  EXPECT_EQ(Store().GetInt("PAYMENT_ZONE_SPAWNNorth1"), 1);
  EXPECT_EQ(Store().GetInt("ANIMAL_COLLECTION71"), 1);
  EXPECT_EQ(Store().GetString("PSEUDO1"), "Keeper");
  EXPECT_EQ(data->GetKey("LEVEL"), "LEVEL1");
}

// The identifier is part of the key, so setting North leaves South at its default of false.
// Writing false afterwards must really replace the stored true.
TEST_F(DataManagerTest, IdentifiersKeepIndependentFlags) {
  data->SetPaymentZoneHasSpawn("North", true);
  EXPECT_TRUE(data->GetPaymentZoneHasSpawn("North"));
  EXPECT_FALSE(data->GetPaymentZoneHasSpawn("South"));
  EXPECT_FALSE(data->GetPaymentZoneHasSpawn(""));
  data->SetPaymentZoneHasSpawn("North", false);
  EXPECT_FALSE(data->GetPaymentZoneHasSpawn("North"));
}

// Plants raw ints under the stored key, version suffix included, since the setters can't produce
// values such as 2 or -1. The rule is equality with 1, not "anything but zero".
TEST_F(DataManagerTest, BooleansAreTrueOnlyForAStoredOne) {
  struct Case { int stored; bool reads; };
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{INT_MAX, false}}) {
    Store().SetInt("ITEM_SKI1", c.stored);
    EXPECT_EQ(data->GetItemSkiIsUnlocked(), c.reads) << "stored " << c.stored;
  }
  // The type counts as well as the number: the entry exists, but as a float, so the bool read
  // gives false.
  Store().SetFloat("ITEM_BOOTS1", 1.0f);
  EXPECT_FALSE(data->GetItemBootsIsUnlocked()) << "a float 1 is not the int 1";
  EXPECT_TRUE(data->GetBool("MISSING", true)) << "a missing key gives its default";
  data->SetItemIceSkatesIsUnlocked(true);
  EXPECT_EQ(Store().GetInt("ITEM_ICE_SKATES1"), 1);
  data->SetItemIceSkatesIsUnlocked(false);
  // The fallback of -5 tells a stored 0 from a missing entry. Had the setter deleted the key
  // instead of writing 0, this would read -5.
  EXPECT_EQ(Store().GetInt("ITEM_ICE_SKATES1", -5), 0);
}

// Starts from the default level 1. NextLevel stores and returns 2, SetLevel without an argument
// also steps up by one to 3, and two PrevLevel calls lead back to 1, where a third one stays.
TEST_F(DataManagerTest, LevelStepsUpAndDownWithinItsBounds) {
  EXPECT_EQ(data->NextLevel(), 2);
  EXPECT_EQ(data->GetLevel(), 2);
  data->SetLevel();
  EXPECT_EQ(data->GetLevel(), 3);
  EXPECT_EQ(data->PrevLevel(), 2);
  EXPECT_EQ(data->PrevLevel(), 1);
  EXPECT_EQ(data->PrevLevel(), 1);
  Store().SetInt("LEVEL1", INT_MAX);
  EXPECT_EQ(data->NextLevel(), INT_MAX) << "the level stops at the limit instead of turning negative";
  // A stored level far below the floor is brought back to 1 by PrevLevel, and subtracting from
  // INT_MIN must not overflow on the way.
  Store().SetInt("LEVEL1", INT_MIN);
  EXPECT_EQ(data->PrevLevel(), 1);
}

// With step six alone cleared the status stays true, and clearing step three turns it false.
// SetAllTutorial still writes step six, as the last check shows.
TEST_F(DataManagerTest, TutorialStatusIgnoresStepSix) {
  data->SetAllTutorial(true);
  data->SetTutoStepSix(false);
  EXPECT_TRUE(data->GetTutorialStatus());
  data->SetTutoStepThree(false);
  EXPECT_FALSE(data->GetTutorialStatus());
  data->SetAllTutorial(false);
  EXPECT_FALSE(data->GetTutoStepOne() || data->GetTutoStepFive() || data->GetTutoStepSix());
}

TEST_F(DataManagerTest, SavedMapDefaultFollowsTheSampleUntilAMapIsSaved) {
  struct Case { const char* sample; int map; };
  auto& publisher = CreatePublisher();
  // A second DataManager, created once the publisher exists; the one from SetUp was created before
  // it.
  auto& probe = GameObject::Create("Probe").AddComponent<DataManager>();
  // Nothing is saved yet, so each read works out the default from the sample set at that moment.
  // The same probe gives 3 and then 0, which shows that the default is not remembered.
  for (const Case& c : {Case{"ReduceOfThreeEnclosurePerZone", 3}, Case{"Control", 0}}) {
    publisher.abTestingManager().SetSample(c.sample);
    EXPECT_EQ(probe.GetSavedMap(), c.map) << c.sample;
  }
  // From here a saved map exists. The sample goes back to the one that gave 3, yet the read stays
  // at 1, because the sample only chooses the default.
  probe.SetSaveMap(1);
  publisher.abTestingManager().SetSample("ReduceOfThreeEnclosurePerZone");
  EXPECT_EQ(probe.GetSavedMap(), 1);
}

TEST_F(DataManagerTest, CharacterUnlocksAndTheFirstCharacterIsAlwaysUnlocked) {
  EXPECT_FALSE(data->IsUnlockNumCharacter(4));
  // No test line has unlocked character 0, yet its flag is already stored as 1. The key is
  // NUMCHARACTER, then the character number 0, then version 1.
  EXPECT_EQ(Store().GetInt("NUMCHARACTER01"), 1);
  data->UnlockNumCharacter(4);
  EXPECT_TRUE(data->IsUnlockNumCharacter(4));
  EXPECT_EQ(data->GetPseudo(), "Player");
  data->SetNumCharacter(2);
  EXPECT_EQ(data->GetNumCharacter(), 2);
  EXPECT_FALSE(data->IsUnlockNumCharacter(2)) << "choosing a character is not unlocking it";
}

TEST_F(DataManagerTest, DeleteAllNeedsToBeForced) {
  data->SetCurrency(5);
  // Written straight to the store, without a DataManager key. It shows that a forced DeleteAll
  // empties the whole store and not just the entries DataManager knows.
  Store().SetInt("KL_OTHER", 3);
  data->DeleteAll(false);
  EXPECT_EQ(data->GetCurrency(), 5);
  data->DeleteAll(true);
  EXPECT_EQ(data->GetCurrency(), 40);
  EXPECT_FALSE(Store().HasKey("KL_OTHER"));
  data->SetCurrency(9);
  EXPECT_TRUE(data->HasKey("CURRENCY"));
  // HasKey and DeleteKey take the logical key and add the version themselves, so callers pass
  // CURRENCY and not CURRENCY1.
  data->DeleteKey("CURRENCY");
  EXPECT_FALSE(data->HasKey("CURRENCY"));
}

namespace {

// Stands in for the player's keeper: it counts the deliveries and keeps a copy of the last one, so
// the test can check that one load leads to exactly one call.
class ReceivingKeeper : public KLBehaviour, public UpgradeReceiver {
public:
  int received = 0;
  SavedUpgrades last;
  void ApplySavedUpgrades(const SavedUpgrades& upgrades) override {
    ++received;
    last = upgrades;
  }
};

}  // namespace

TEST_F(DataManagerTest, LoadAllUpgradesHandsTheSavedValuesToTheKeeper) {
  data->LoadAllUpgrades();  // no keeper yet: nothing to do, nothing to fail
  // Names the component type that the PLAYER slot resolves to. The assertion below makes sure the
  // slot has found this keeper before any delivery is counted.
  KLBehaviour::PLAYER.Bind<ReceivingKeeper>();
  auto& keeper = GameObject::Create("Keeper").AddComponent<ReceivingKeeper>();
  ASSERT_EQ(KLBehaviour::PLAYER.get(), &keeper);
  // Sets two values for the keeper and two for the vehicle, and leaves the other four at their
  // defaults. Catch speed and radius then differ between the two halves, 1.5 against 2 and 3
  // against 4.5, so mixing them up fails the test.
  data->SetMaxCapacity(5);
  data->SetCatchSpeed(1.5f);
  data->SetCatchRadiusVehicle(4.5f);
  data->SetMoveSpeedVehicle(3.5f);
  data->LoadAllUpgrades();
  ASSERT_EQ(keeper.received, 1);
  EXPECT_EQ(keeper.last.keeper.maximumCapacity, 5);
  EXPECT_FLOAT_EQ(keeper.last.keeper.catchSpeed, 1.5f);
  EXPECT_FLOAT_EQ(keeper.last.keeper.catchRadius, 3.0f);
  // The saved move speed arrives in this field. The keeper's was never set and gives its default
  // 0, while the vehicle's carries the 3.5 written above.
  EXPECT_FLOAT_EQ(keeper.last.keeper.addedMoveSpeedInCatchZone, 0.0f);
  EXPECT_EQ(keeper.last.vehicle.maximumCapacity, 15);
  EXPECT_FLOAT_EQ(keeper.last.vehicle.catchSpeed, 2.0f);
  EXPECT_FLOAT_EQ(keeper.last.vehicle.catchRadius, 4.5f);
  EXPECT_FLOAT_EQ(keeper.last.vehicle.addedMoveSpeedInCatchZone, 3.5f);
}

TEST_F(DataManagerTest, ValuesSurviveReopeningTheStore) {
  data->SetCurrency(1234);
  data->SetCatchRadius(4.25f);
  // The same DataManager is used after the close, so its getters have to reach a reopened store.
  // The values can then only come from what was persisted.
  PreferenceStore::CloseCurrent();
  EXPECT_EQ(data->GetCurrency(), 1234);
  EXPECT_FLOAT_EQ(data->GetCatchRadius(), 4.25f);
}
