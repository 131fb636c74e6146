#include "ui/UiGameComponents.hpp"

#include "economy/EconomyComponents.hpp"
#include "engine/scene/ComponentType.hpp"
#include "ui/DisplayFPSCount.hpp"
#include "ui/EndMenus.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "ui/UILevelUpPopUp.hpp"

namespace menagerie {

void RegisterUiGameComponents() {
  RegisterEconomyComponents();
  engine::ComponentRegistry::Register<MenuHome>();
  engine::ComponentRegistry::Register<MenuGame>();
  engine::ComponentRegistry::Register<MenuWin>();
  engine::ComponentRegistry::Register<MenuLose>();
  engine::ComponentRegistry::Register<UILevelUpPopUp>();
  engine::ComponentRegistry::Register<DisplayFPSCount>();
}

}  // namespace menagerie
