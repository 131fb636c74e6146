#pragma once
#include <string>
#include <string_view>

#include "core/ADataManager.hpp"
#include "core/SavedUpgrades.hpp"

namespace menagerie {

/// The game's save store: one accessor pair per saved value, each with its default, under the
/// logical key followed by the version digit 1.
class DataManager : public ADataManager {
public:
  static constexpr const char* LEVEL = "LEVEL";
  static constexpr int DEFAULT_LEVEL = 1;
  static constexpr const char* CURRENCY = "CURRENCY";
  static constexpr int DEFAULT_CURRENCY = 40;
  static constexpr const char* PLAYER_LEVEL = "PLAYER_LEVEL";
  static constexpr const char* ANIMAL_COLLECTION = "ANIMAL_COLLECTION";
  static constexpr const char* PAYMENT_ZONE_SPAWN = "PAYMENT_ZONE_SPAWN";
  static constexpr const char* MAXCAPACITY = "MAXCAPACITY";
  static constexpr const char* MAXCAPACITYUPGRADELEVEL = "MAXCAPACITYUPGRADELEVEL";
  static constexpr const char* MOVESPEED = "MOVESPEED";
  static constexpr const char* MOVESPEEDUPGRADELEVEL = "MOVESPEEDUPGRADELEVEL";
  static constexpr const char* CATCHSPEED = "CATCHSPEED";
  static constexpr const char* CATCHSPEEDUPGRADELEVEL = "CATCHSPEEDUPGRADELEVEL";
  static constexpr const char* CATCHRADIUS = "CATCHRADIUS";
  static constexpr const char* CATCHRADIUSUPGRADELEVEL = "CATCHRADIUSUPGRADELEVEL";
  static constexpr const char* VEHICLE_MAXCAPACITY = "VEHICLE_MAXCAPACITY";
  static constexpr const char* VEHICLE_MAXCAPACITYUPGRADELEVEL = "VEHICLE_MAXCAPACITYUPGRADELEVEL";
  static constexpr const char* VEHICLE_MOVESPEED = "VEHICLE_MOVESPEED";
  static constexpr const char* VEHICLE_MOVESPEEDUPGRADELEVEL = "VEHICLE_MOVESPEEDUPGRADELEVEL";
  static constexpr const char* VEHICLE_CATCHSPEED = "VEHICLE_CATCHSPEED";
  static constexpr const char* VEHICLE_CATCHSPEEDUPGRADELEVEL = "VEHICLE_CATCHSPEEDUPGRADELEVEL";
  static constexpr const char* VEHICLE_CATCHRADIUS = "VEHICLE_CATCHRADIUS";
  static constexpr const char* VEHICLE_CATCHRADIUSUPGRADELEVEL = "VEHICLE_CATCHRADIUSUPGRADELEVEL";
  static constexpr const char* TUTORIAL_STEP_ONE = "TUTORIAL_STEP_ONE";
  static constexpr const char* TUTORIAL_STEP_TWO = "TUTORIAL_STEP_TWO";
  static constexpr const char* TUTORIAL_STEP_THREE = "TUTORIAL_STEP_THREE";
  static constexpr const char* TUTORIAL_STEP_FOUR = "TUTORIAL_STEP_FOUR";
  static constexpr const char* TUTORIAL_STEP_FIVE = "TUTORIAL_STEP_FIVE";
  static constexpr const char* TUTORIAL_STEP_SIX = "TUTORIAL_STEP_SIX";
  static constexpr const char* ITEM_SKI = "ITEM_SKI";
  static constexpr const char* ITEM_ICE_SKATES = "ITEM_ICE_SKATES";
  static constexpr const char* ITEM_BOOTS = "ITEM_BOOTS";
  static constexpr const char* MAP_ACTUAL = "MAP_ACTUAL";
  static constexpr const char* TRANSI_MAP_ACTUAL = "TRANSI_MAP_ACTUAL";
  static constexpr const char* PSEUDO = "PSEUDO";
  static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
  /// The A/B sample whose players start on the map scenes three places further on.
  static constexpr const char* AB_REDUCE_OF_THREE_ENCLOSURE_PER_ZONE = "ReduceOfThreeEnclosurePerZone";
  static constexpr int REDUCED_SAMPLE_FIRST_MAP = 3;

  DataManager() : ADataManager("", 1) {}

  int GetLevel() const;
  /// Stores the current level plus one.
  void SetLevel();
  /// Stores the current level plus one and returns it.
  int NextLevel();
  /// Stores max(current level - 1, 1) and returns it.
  int PrevLevel();

  int GetCurrency() const;
  void SetCurrency(int num);
  int GetPlayerLevel() const;
  void SetPlayerLevel(int num);

  bool GetAnimalCollectionIsCaught(std::string_view ID_AnimalCollection) const;
  void SetAnimalCollectionIsCaught(std::string_view ID_AnimalCollection, bool status);
  bool GetPaymentZoneHasSpawn(std::string_view ID_PaymentZone) const;
  void SetPaymentZoneHasSpawn(std::string_view ID_PaymentZone, bool status);

  int GetMaxCapacity() const;
  void SetMaxCapacity(int num);
  float GetMoveSpeed() const;
  void SetMoveSpeed(float num);
  float GetCatchSpeed() const;
  void SetCatchSpeed(float num);
  float GetCatchRadius() const;
  void SetCatchRadius(float num);
  int GetMaxCapacityUpgradeLevel() const;
  void SetMaxCapacityUpgradeLevel(int num);
  int GetMoveSpeedUpgradeLevel() const;
  void SetMoveSpeedUpgradeLevel(int num);
  int GetCatchSpeedUpgradeLevel() const;
  void SetCatchSpeedUpgradeLevel(int num);
  int GetCatchRadiusUpgradeLevel() const;
  void SetCatchRadiusUpgradeLevel(int num);

  int GetMaxCapacityVehicle() const;
  void SetMaxCapacityVehicle(int num);
  float GetMoveSpeedVehicle() const;
  void SetMoveSpeedVehicle(float num);
  float GetCatchSpeedVehicle() const;
  void SetCatchSpeedVehicle(float num);
  float GetCatchRadiusVehicle() const;
  void SetCatchRadiusVehicle(float num);
  int GetMaxCapacityVehicleUpgradeLevel() const;
  void SetMaxCapacityVehicleUpgradeLevel(int num);
  int GetMoveSpeedVehicleUpgradeLevel() const;
  void SetMoveSpeedVehicleUpgradeLevel(int num);
  int GetCatchSpeedVehicleUpgradeLevel() const;
  void SetCatchSpeedVehicleUpgradeLevel(int num);
  int GetCatchRadiusVehicleUpgradeLevel() const;
  void SetCatchRadiusVehicleUpgradeLevel(int num);

  bool GetTutoStepOne() const;
  void SetTutoStepOne(bool completed);
  bool GetTutoStepTwo() const;
  void SetTutoStepTwo(bool completed);
  bool GetTutoStepThree() const;
  void SetTutoStepThree(bool completed);
  bool GetTutoStepFour() const;
  void SetTutoStepFour(bool completed);
  bool GetTutoStepFive() const;
  void SetTutoStepFive(bool completed);
  bool GetTutoStepSix() const;
  void SetTutoStepSix(bool completed);
  /// Sets steps one to six, in that order, to `completed`.
  void SetAllTutorial(bool completed);
  /// True when steps one to five are done; step six does not count.
  bool GetTutorialStatus() const;

  bool GetItemSkiIsUnlocked() const;
  void SetItemSkiIsUnlocked(bool isUnlocked);
  bool GetItemIceSkatesIsUnlocked() const;
  void SetItemIceSkatesIsUnlocked(bool isUnlocked);
  bool GetItemBootsIsUnlocked() const;
  void SetItemBootsIsUnlocked(bool isUnlocked);

  /// The map scene to load; before one is saved, 3 for players of the reduced-enclosures A/B
  /// sample and 0 for the others.
  int GetSavedMap() const;
  void SetSaveMap(int mapActualIndex);
  int GetSavedTransiMap() const;
  void SetSaveTransiMap(int mapActualIndex);

  std::string GetPseudo() const;
  void SetPseudo(std::string_view pseudo);
  int GetNumCharacter() const;
  void SetNumCharacter(int num);
  void UnlockNumCharacter(int num);
  /// Unlocks character 0 first, then tells whether character `num` is unlocked.
  bool IsUnlockNumCharacter(int num);

  /// The saved upgrade values, as LoadAllUpgrades hands them over.
  SavedUpgrades ReadSavedUpgrades() const;
  /// Pushes the saved upgrades into the keeper of the registry (which passes them on to its
  /// catcher and jeep); does nothing without a keeper.
  void LoadAllUpgrades();
};

}  // namespace menagerie
