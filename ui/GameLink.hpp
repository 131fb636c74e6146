#pragma once
#include "core/Game.hpp"

namespace menagerie {

class KLManager;

/// The screens' only ways into the game controller and the keeper, kept in one place so the
/// screens never show or hide one another: they ask for a state, and the controller shows the
/// screen that belongs to it.
namespace GameLink {

/// Asks the registry's game controller for `state`; nothing happens without one.
void RequestState(Game::States state);
/// What every button leaving a screen does: offers an interstitial through `facade` and asks for
/// `state` only in its continuation (at once when no ad shows, or when `facade` is null).
void LeaveScreenFor(KLManager* facade, Game::States state);

/// The registry's keeper's current level; 0 when there is no keeper.
int KeeperLevel();

}  // namespace GameLink
}  // namespace menagerie
