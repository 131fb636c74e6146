#pragma once
#include "core/AMenu.hpp"
#include "core/Game.hpp"

namespace menagerie {

/// The in-play HUD seen through one of the interfaces it implements (BagDisplay,
/// ShortcutButtons, JeepButtonDisplay), or null without a game controller or HUD.
template <class Interface>
Interface* HudAs(const Game* game) {
  return game ? dynamic_cast<Interface*>(game->menuGame.get()) : nullptr;
}

}  // namespace menagerie
