/*
 * Turns the game's saved values into typed reads and writes on the key-value store inherited from
 * ADataManager. Each read supplies the default for a value not saved yet, so a new save needs no
 * set-up step. The plain setters pass their argument on without a range check, so limits are the
 * caller's business. Nothing is cached here: a level change reads the store, computes and writes
 * back. ReadSavedUpgrades gathers the upgrade values and LoadAllUpgrades hands them to the keeper.
 */
#include "core/DataManager.hpp"

#include <algorithm>
#include <string>

#include "core/Saturating.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {
namespace {

// Joins prefix and id with no separator: ANIMAL_COLLECTION and the id Lion give
// ANIMAL_COLLECTIONLion. Entries are found by this exact text, so after a changed prefix or a
// renamed id the old entry is no longer read.
std::string WithId(std::string_view key, std::string_view id) {
  std::string logical(key);
  logical += id;
  return logical;
}

}  // namespace

int DataManager::GetLevel() const { return GetInt(LEVEL, DEFAULT_LEVEL); }
void DataManager::SetLevel() { SetInt(LEVEL, SaturatingAdd(GetLevel(), 1)); }
int DataManager::NextLevel() {
  SetLevel();
  return GetLevel();
}
int DataManager::PrevLevel() {
  // The floor applies after the subtraction: level 5 becomes 4, while level 1 gives 0 and is
  // stored as 1 again.
  const int level = std::max(SaturatingAdd(GetLevel(), -1), 1);
  SetInt(LEVEL, level);
  return level;
}

int DataManager::GetCurrency() const { return GetInt(CURRENCY, DEFAULT_CURRENCY); }
// Only stores the amount. Game::SetCurrency calls this and then raises onCurrencyChanged, so after
// a direct call the listeners of that event know nothing of the new amount.
void DataManager::SetCurrency(int num) { SetInt(CURRENCY, num); }
int DataManager::GetPlayerLevel() const { return GetInt(PLAYER_LEVEL, 0); }
void DataManager::SetPlayerLevel(int num) { SetInt(PLAYER_LEVEL, num); }

bool DataManager::GetAnimalCollectionIsCaught(std::string_view ID_AnimalCollection) const {
  return GetBool(WithId(ANIMAL_COLLECTION, ID_AnimalCollection), false);
}
void DataManager::SetAnimalCollectionIsCaught(std::string_view ID_AnimalCollection, bool status) {
  SetBool(WithId(ANIMAL_COLLECTION, ID_AnimalCollection), status);
}
bool DataManager::GetPaymentZoneHasSpawn(std::string_view ID_PaymentZone) const {
  return GetBool(WithId(PAYMENT_ZONE_SPAWN, ID_PaymentZone), false);
}
void DataManager::SetPaymentZoneHasSpawn(std::string_view ID_PaymentZone, bool status) {
  SetBool(WithId(PAYMENT_ZONE_SPAWN, ID_PaymentZone), status);
}

// A value and its upgrade level have separate keys, and neither setter touches the other. An
// upgrade has to write both, or the saved level and the value in play drift apart.
int DataManager::GetMaxCapacity() const { return GetInt(MAXCAPACITY, 3); }
void DataManager::SetMaxCapacity(int num) { SetInt(MAXCAPACITY, num); }
float DataManager::GetMoveSpeed() const { return GetFloat(MOVESPEED, 0.0f); }
void DataManager::SetMoveSpeed(float num) { SetFloat(MOVESPEED, num); }
float DataManager::GetCatchSpeed() const { return GetFloat(CATCHSPEED, 2.0f); }
void DataManager::SetCatchSpeed(float num) { SetFloat(CATCHSPEED, num); }
float DataManager::GetCatchRadius() const { return GetFloat(CATCHRADIUS, 3.0f); }
void DataManager::SetCatchRadius(float num) { SetFloat(CATCHRADIUS, num); }
int DataManager::GetMaxCapacityUpgradeLevel() const { return GetInt(MAXCAPACITYUPGRADELEVEL, 1); }
void DataManager::SetMaxCapacityUpgradeLevel(int num) { SetInt(MAXCAPACITYUPGRADELEVEL, num); }
int DataManager::GetMoveSpeedUpgradeLevel() const { return GetInt(MOVESPEEDUPGRADELEVEL, 1); }
void DataManager::SetMoveSpeedUpgradeLevel(int num) { SetInt(MOVESPEEDUPGRADELEVEL, num); }
int DataManager::GetCatchSpeedUpgradeLevel() const { return GetInt(CATCHSPEEDUPGRADELEVEL, 1); }
void DataManager::SetCatchSpeedUpgradeLevel(int num) { SetInt(CATCHSPEEDUPGRADELEVEL, num); }
int DataManager::GetCatchRadiusUpgradeLevel() const { return GetInt(CATCHRADIUSUPGRADELEVEL, 1); }
void DataManager::SetCatchRadiusUpgradeLevel(int num) { SetInt(CATCHRADIUSUPGRADELEVEL, num); }

// The vehicle's keys are its own, so its upgrades leave the keeper's values alone; its capacity
// starts at 15 against the keeper's 3.
int DataManager::GetMaxCapacityVehicle() const { return GetInt(VEHICLE_MAXCAPACITY, 15); }
void DataManager::SetMaxCapacityVehicle(int num) { SetInt(VEHICLE_MAXCAPACITY, num); }
float DataManager::GetMoveSpeedVehicle() const { return GetFloat(VEHICLE_MOVESPEED, 3.0f); }
void DataManager::SetMoveSpeedVehicle(float num) { SetFloat(VEHICLE_MOVESPEED, num); }
float DataManager::GetCatchSpeedVehicle() const { return GetFloat(VEHICLE_CATCHSPEED, 2.0f); }
void DataManager::SetCatchSpeedVehicle(float num) { SetFloat(VEHICLE_CATCHSPEED, num); }
float DataManager::GetCatchRadiusVehicle() const { return GetFloat(VEHICLE_CATCHRADIUS, 3.0f); }
void DataManager::SetCatchRadiusVehicle(float num) { SetFloat(VEHICLE_CATCHRADIUS, num); }
int DataManager::GetMaxCapacityVehicleUpgradeLevel() const { return GetInt(VEHICLE_MAXCAPACITYUPGRADELEVEL, 1); }
void DataManager::SetMaxCapacityVehicleUpgradeLevel(int num) { SetInt(VEHICLE_MAXCAPACITYUPGRADELEVEL, num); }
int DataManager::GetMoveSpeedVehicleUpgradeLevel() const { return GetInt(VEHICLE_MOVESPEEDUPGRADELEVEL, 1); }
void DataManager::SetMoveSpeedVehicleUpgradeLevel(int num) { SetInt(VEHICLE_MOVESPEEDUPGRADELEVEL, num); }
int DataManager::GetCatchSpeedVehicleUpgradeLevel() const { return GetInt(VEHICLE_CATCHSPEEDUPGRADELEVEL, 1); }
void DataManager::SetCatchSpeedVehicleUpgradeLevel(int num) { SetInt(VEHICLE_CATCHSPEEDUPGRADELEVEL, num); }
int DataManager::GetCatchRadiusVehicleUpgradeLevel() const { return GetInt(VEHICLE_CATCHRADIUSUPGRADELEVEL, 1); }
void DataManager::SetCatchRadiusVehicleUpgradeLevel(int num) { SetInt(VEHICLE_CATCHRADIUSUPGRADELEVEL, num); }

bool DataManager::GetTutoStepOne() const { return GetBool(TUTORIAL_STEP_ONE, false); }
void DataManager::SetTutoStepOne(bool completed) { SetBool(TUTORIAL_STEP_ONE, completed); }
bool DataManager::GetTutoStepTwo() const { return GetBool(TUTORIAL_STEP_TWO, false); }
void DataManager::SetTutoStepTwo(bool completed) { SetBool(TUTORIAL_STEP_TWO, completed); }
bool DataManager::GetTutoStepThree() const { return GetBool(TUTORIAL_STEP_THREE, false); }
void DataManager::SetTutoStepThree(bool completed) { SetBool(TUTORIAL_STEP_THREE, completed); }
bool DataManager::GetTutoStepFour() const { return GetBool(TUTORIAL_STEP_FOUR, false); }
void DataManager::SetTutoStepFour(bool completed) { SetBool(TUTORIAL_STEP_FOUR, completed); }
bool DataManager::GetTutoStepFive() const { return GetBool(TUTORIAL_STEP_FIVE, false); }
void DataManager::SetTutoStepFive(bool completed) { SetBool(TUTORIAL_STEP_FIVE, completed); }
bool DataManager::GetTutoStepSix() const { return GetBool(TUTORIAL_STEP_SIX, false); }
void DataManager::SetTutoStepSix(bool completed) { SetBool(TUTORIAL_STEP_SIX, completed); }

void DataManager::SetAllTutorial(bool completed) {
  SetTutoStepOne(completed);
  SetTutoStepTwo(completed);
  SetTutoStepThree(completed);
  SetTutoStepFour(completed);
  SetTutoStepFive(completed);
  SetTutoStepSix(completed);
}

// Game::ReplayTutorial walks the same five steps. The two lists must agree, or the guide line
// could be switched off with a step still open.
bool DataManager::GetTutorialStatus() const {
  return GetTutoStepOne() && GetTutoStepTwo() && GetTutoStepThree() && GetTutoStepFour() && GetTutoStepFive();
}

bool DataManager::GetItemSkiIsUnlocked() const { return GetBool(ITEM_SKI, false); }
void DataManager::SetItemSkiIsUnlocked(bool isUnlocked) { SetBool(ITEM_SKI, isUnlocked); }
bool DataManager::GetItemIceSkatesIsUnlocked() const { return GetBool(ITEM_ICE_SKATES, false); }
void DataManager::SetItemIceSkatesIsUnlocked(bool isUnlocked) { SetBool(ITEM_ICE_SKATES, isUnlocked); }
bool DataManager::GetItemBootsIsUnlocked() const { return GetBool(ITEM_BOOTS, false); }
void DataManager::SetItemBootsIsUnlocked(bool isUnlocked) { SetBool(ITEM_BOOTS, isUnlocked); }

int DataManager::GetSavedMap() const {
  // The sample is asked only when nothing is saved: once a map is stored it alone decides.
  if (HasKey(MAP_ACTUAL)) return GetInt(MAP_ACTUAL, 0);
  // Without a publisher the player counts as outside the sample and gets map 0. The answer is not
  // stored, so it is worked out again on each call until SetSaveMap runs.
  KLManager* publisher = klManager();
  const bool reduced = publisher && publisher->abTestingManager().IsPlayerSample(AB_REDUCE_OF_THREE_ENCLOSURE_PER_ZONE);
  return reduced ? REDUCED_SAMPLE_FIRST_MAP : 0;
}
// Storing any index, 0 included, creates the key that GetSavedMap checks first: a sample player
// who saves map 0 gets 0 from then on, not 3.
void DataManager::SetSaveMap(int mapActualIndex) { SetInt(MAP_ACTUAL, mapActualIndex); }
int DataManager::GetSavedTransiMap() const { return GetInt(TRANSI_MAP_ACTUAL, 0); }
void DataManager::SetSaveTransiMap(int mapActualIndex) { SetInt(TRANSI_MAP_ACTUAL, mapActualIndex); }

std::string DataManager::GetPseudo() const { return GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(std::string_view pseudo) { SetString(PSEUDO, pseudo); }
int DataManager::GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }
void DataManager::SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }
// The key of the chosen character serves as prefix: unlocking character 2 writes NUMCHARACTER2 and
// leaves the choice under NUMCHARACTER alone.
void DataManager::UnlockNumCharacter(int num) { SetInt(WithId(NUMCHARACTER, std::to_string(num)), 1); }
bool DataManager::IsUnlockNumCharacter(int num) {
  // This writes to the store on each query, which is why the method cannot be const. It makes
  // character 0 pass even on a new save.
  UnlockNumCharacter(0);
  return GetInt(WithId(NUMCHARACTER, std::to_string(num)), 0) == 1;
}

SavedUpgrades DataManager::ReadSavedUpgrades() const {
  SavedUpgrades upgrades;
  // The braces fill by position: capacity, catch speed, radius, move speed, which is not the order
  // the accessors are declared in. The last three are floats, so a swap would compile unnoticed.
  // With nothing saved the vehicle gets 15, 2, 3 and 3.
  upgrades.keeper = {GetMaxCapacity(), GetCatchSpeed(), GetCatchRadius(), GetMoveSpeed()};
  upgrades.vehicle = {GetMaxCapacityVehicle(), GetCatchSpeedVehicle(), GetCatchRadiusVehicle(),
                      GetMoveSpeedVehicle()};
  return upgrades;
}

void DataManager::LoadAllUpgrades() {
  // Casting null yields null, so one test covers both an empty PLAYER slot and a keeper that is no
  // UpgradeReceiver. The values are not kept for a keeper that appears later; call this once the
  // park stands.
  if (auto* keeper = dynamic_cast<UpgradeReceiver*>(PLAYER.get())) keeper->ApplySavedUpgrades(ReadSavedUpgrades());
}

}  // namespace menagerie
