#pragma once
#include <cstdint>
#include <utility>

#include "engine/scene/FieldTraits.hpp"

namespace menagerie {

/// What an upgrade slot sells: the four keeper upgrades and the same four for the jeep.
enum class UpgradeType : std::int32_t {
  None = 0,
  BagCapacity = 1,
  MoveSpeed = 2,
  CatchSpeed = 3,
  CatchRadius = 4,
  VehicleBagCapacity = 5,
  VehicleMoveSpeed = 6,
  VehicleCatchSpeed = 7,
  VehicleCatchRadius = 8,
};

}  // namespace menagerie

template <>
struct engine::EnumNames<menagerie::UpgradeType> {
  using T = menagerie::UpgradeType;
  static constexpr std::pair<T, const char*> values[] = {
      {T::None, "None"},
      {T::BagCapacity, "BagCapacity"},
      {T::MoveSpeed, "MoveSpeed"},
      {T::CatchSpeed, "CatchSpeed"},
      {T::CatchRadius, "CatchRadius"},
      {T::VehicleBagCapacity, "VehicleBagCapacity"},
      {T::VehicleMoveSpeed, "VehicleMoveSpeed"},
      {T::VehicleCatchSpeed, "VehicleCatchSpeed"},
      {T::VehicleCatchRadius, "VehicleCatchRadius"}};
};

namespace menagerie {

/// The upgrade's name as scenes and the analytics log write it.
constexpr const char* UpgradeName(UpgradeType type) { return engine::EnumName(type, "None"); }

}  // namespace menagerie
