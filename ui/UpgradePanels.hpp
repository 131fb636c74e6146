#pragma once
#include "core/AMenu.hpp"

namespace menagerie {

/// The two tab panels of the upgrade menu; they only hold their slots.
class MenuPlayerUpgrade final : public AMenu {};
class MenuVehicleUpgrade final : public AMenu {};

}  // namespace menagerie
