/*
 * Looks up the controller and the keeper in the registry on each call, so no pointer is kept
 * between screens.
 */
#include "ui/GameLink.hpp"

#include "player/Player.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie::GameLink {

void RequestState(Game::States state) {
  if (Game* game = KLBehaviour::GAME.As<Game>()) game->SetState(state);
}

void LeaveScreenFor(KLManager* facade, Game::States state) {
  // The state is captured by value because the continuation may run after this call returns.
  AfterInterstitial(facade, [state] { RequestState(state); });
}

int KeeperLevel() {
  const Player* keeper = KLBehaviour::PLAYER.As<Player>();
  return keeper ? keeper->level() : 0;
}

}  // namespace menagerie::GameLink
