/*
 * Maps each upgrade type to the field it changes, the size of its step and its place in the save
 * store. A purchase calls ApplyStep on values read from the store and then passes the result to
 * Store with the new level; StoredLevel reads that level back on loading. The functions keep no
 * state of their own, so a new type needs a case in all three switches.
 */
#include "ui/UpgradeRules.hpp"

#include <algorithm>

#include "core/DataManager.hpp"

namespace menagerie {
namespace {

// Amounts added or taken off per level. Going from level 1 to level 5 is four steps, so the
// keeper's bag gains 8 and the jeep's 40.
constexpr int kBagStep = 2;
constexpr float kMoveStep = 0.5f;
constexpr float kCatchTimeStep = 0.15f;
constexpr float kRadiusStep = 0.25f;
constexpr int kVehicleBagStep = 10;
constexpr float kVehicleMoveStep = 2.0f;
constexpr float kVehicleCatchTimeStep = 0.3f;
constexpr float kVehicleRadiusStep = 0.65f;

// Catch times go down as the level goes up, and stop at 0 instead of turning negative: 0.1 s less
// a step of 0.15 s gives 0.
float ShorterCatch(float seconds, float step) { return std::max(0.0f, seconds - step); }

}  // namespace

// A range test, so it relies on the jeep types staying next to each other in the enum, values 5 to
// 8.
bool UpgradeRules::IsVehicle(UpgradeType type) {
  return type >= UpgradeType::VehicleBagCapacity && type <= UpgradeType::VehicleCatchRadius;
}

// Changes one field of the caller's copy and saves nothing; the result tells the caller whether
// there is anything to store.
bool UpgradeRules::ApplyStep(SavedUpgrades& values, UpgradeType type) {
  CatcherUpgrades& keeper = values.keeper;
  CatcherUpgrades& jeep = values.vehicle;
  switch (type) {
    case UpgradeType::BagCapacity: keeper.maximumCapacity += kBagStep; return true;
    case UpgradeType::MoveSpeed: keeper.addedMoveSpeedInCatchZone += kMoveStep; return true;
    // Despite its name, catchSpeed is a duration in seconds, so the upgrade shortens it.
    case UpgradeType::CatchSpeed: keeper.catchSpeed = ShorterCatch(keeper.catchSpeed, kCatchTimeStep); return true;
    case UpgradeType::CatchRadius: keeper.catchRadius += kRadiusStep; return true;
    case UpgradeType::VehicleBagCapacity: jeep.maximumCapacity += kVehicleBagStep; return true;
    case UpgradeType::VehicleMoveSpeed: jeep.addedMoveSpeedInCatchZone += kVehicleMoveStep; return true;
    case UpgradeType::VehicleCatchSpeed: jeep.catchSpeed = ShorterCatch(jeep.catchSpeed, kVehicleCatchTimeStep); return true;
    case UpgradeType::VehicleCatchRadius: jeep.catchRadius += kVehicleRadiusStep; return true;
    // None is listed instead of a default label, so a compiler that checks enum switches can
    // report a type left out.
    case UpgradeType::None: break;
  }
  return false;
}

int UpgradeRules::StoredLevel(const DataManager& data, UpgradeType type, int fallback) {
  switch (type) {
    case UpgradeType::BagCapacity: return data.GetMaxCapacityUpgradeLevel();
    case UpgradeType::MoveSpeed: return data.GetMoveSpeedUpgradeLevel();
    case UpgradeType::CatchSpeed: return data.GetCatchSpeedUpgradeLevel();
    case UpgradeType::CatchRadius: return data.GetCatchRadiusUpgradeLevel();
    case UpgradeType::VehicleBagCapacity: return data.GetMaxCapacityVehicleUpgradeLevel();
    case UpgradeType::VehicleMoveSpeed: return data.GetMoveSpeedVehicleUpgradeLevel();
    case UpgradeType::VehicleCatchSpeed: return data.GetCatchSpeedVehicleUpgradeLevel();
    case UpgradeType::VehicleCatchRadius: return data.GetCatchRadiusVehicleUpgradeLevel();
    case UpgradeType::None: break;
  }
  return fallback;
}

// Writes the level and the one value belonging to the type; the other fields of the passed values
// are ignored. Level and value are saved as a pair because loading reads the level without
// recomputing the value from it.
void UpgradeRules::Store(DataManager& data, UpgradeType type, int level, const SavedUpgrades& values) {
  const CatcherUpgrades& keeper = values.keeper;
  const CatcherUpgrades& jeep = values.vehicle;
  switch (type) {
    case UpgradeType::BagCapacity:
      data.SetMaxCapacityUpgradeLevel(level);
      data.SetMaxCapacity(keeper.maximumCapacity);
      break;
    case UpgradeType::MoveSpeed:
      data.SetMoveSpeedUpgradeLevel(level);
      data.SetMoveSpeed(keeper.addedMoveSpeedInCatchZone);
      break;
    case UpgradeType::CatchSpeed:
      data.SetCatchSpeedUpgradeLevel(level);
      data.SetCatchSpeed(keeper.catchSpeed);
      break;
    case UpgradeType::CatchRadius:
      data.SetCatchRadiusUpgradeLevel(level);
      data.SetCatchRadius(keeper.catchRadius);
      break;
    case UpgradeType::VehicleBagCapacity:
      data.SetMaxCapacityVehicleUpgradeLevel(level);
      data.SetMaxCapacityVehicle(jeep.maximumCapacity);
      break;
    case UpgradeType::VehicleMoveSpeed:
      data.SetMoveSpeedVehicleUpgradeLevel(level);
      data.SetMoveSpeedVehicle(jeep.addedMoveSpeedInCatchZone);
      break;
    case UpgradeType::VehicleCatchSpeed:
      data.SetCatchSpeedVehicleUpgradeLevel(level);
      data.SetCatchSpeedVehicle(jeep.catchSpeed);
      break;
    case UpgradeType::VehicleCatchRadius:
      data.SetCatchRadiusVehicleUpgradeLevel(level);
      data.SetCatchRadiusVehicle(jeep.catchRadius);
      break;
    case UpgradeType::None: break;
  }
}

}  // namespace menagerie
