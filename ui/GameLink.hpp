#pragma once
#include <functional>

namespace menagerie {

class KLManager;

/// The game states a screen may ask for when the player leaves it.
enum class ScreenState { Home = 1, Playing = 2 };

/// The screens' only ways into the game controller and the keeper, kept in one place so the
/// screens never show or hide one another and know nothing of how the state changes.
namespace GameLink {

/// Asks the game controller for `state`; it shows the screen that belongs to it.
void RequestState(ScreenState state);
/// What every button leaving a screen does: offers an interstitial through `facade` and asks for
/// `state` only in its continuation (at once when no ad shows, or when `facade` is null).
void LeaveScreenFor(KLManager* facade, ScreenState state);
/// The keeper's current level; 0 when there is no keeper.
int KeeperLevel();

/// Who answers the two calls above; an empty function leaves the request unanswered (no state
/// change, level 0).
void SetStateHandler(std::function<void(ScreenState)> handler);
void SetKeeperLevelSource(std::function<int()> source);

}  // namespace GameLink
}  // namespace menagerie
