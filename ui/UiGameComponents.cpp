/*
 * Registers the UI component types with the engine's registry, after the economy types have been
 * registered by their own function. Each type is registered by itself, so a new component that
 * scene files should name needs its own line here.
 */
#include "ui/UiGameComponents.hpp"

#include "economy/EconomyComponents.hpp"
#include "ui/BoostButton.hpp"
#include "ui/BoostUI.hpp"
#include "ui/CashFlyer.hpp"
#include "engine/scene/ComponentType.hpp"
#include "ui/DisplayFPSCount.hpp"
#include "ui/EndMenus.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/PressFeedback.hpp"
#include "ui/SlotUpgrade.hpp"
#include "ui/UILevelUpPopUp.hpp"
#include "ui/UpgradeDesk.hpp"
#include "ui/UpgradePanels.hpp"

namespace menagerie {

void RegisterUiGameComponents() {
  // Called from here so that a caller of this function gets the economy types as well.
  RegisterEconomyComponents();
  engine::ComponentRegistry::Register<MenuHome>();
  engine::ComponentRegistry::Register<MenuGame>();
  engine::ComponentRegistry::Register<CashFlyer>();
  engine::ComponentRegistry::Register<PressFeedback>();
  engine::ComponentRegistry::Register<MenuWin>();
  engine::ComponentRegistry::Register<MenuLose>();
  engine::ComponentRegistry::Register<UILevelUpPopUp>();
  engine::ComponentRegistry::Register<DisplayFPSCount>();
  engine::ComponentRegistry::Register<MenuUpgrade>();
  // The two panels add no members to AMenu, yet they are separate types and each needs its own
  // registration.
  engine::ComponentRegistry::Register<MenuPlayerUpgrade>();
  engine::ComponentRegistry::Register<MenuVehicleUpgrade>();
  engine::ComponentRegistry::Register<SlotUpgrade>();
  engine::ComponentRegistry::Register<UpgradeDesk>();
  engine::ComponentRegistry::Register<BoostUI>();
  engine::ComponentRegistry::Register<BoostButton>();
}

}  // namespace menagerie
