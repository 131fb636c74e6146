/*
 * Both overrides run the base zone's switch first, then mirror the new state on the keeper if
 * there is one.
 */
#include "animals/PlayerCatch.hpp"

#include "player/Player.hpp"

namespace menagerie {

void PlayerCatch::ActiveCatchZone() {
  CatcherBehaviour::ActiveCatchZone();
  if (Player* keeper = player()) keeper->isInCatchZone = true;
}

void PlayerCatch::UnActiveCatchZone() {
  CatcherBehaviour::UnActiveCatchZone();
  if (Player* keeper = player()) keeper->isInCatchZone = false;
}

}  // namespace menagerie
