#include "player/Player.hpp"

#include "core/DataManager.hpp"

namespace menagerie {

int Player::level() const {
  const DataManager* data = dataManager();
  return data ? data->GetPlayerLevel() : 0;
}

void Player::SetLevel(int value) {
  if (DataManager* data = dataManager()) data->SetPlayerLevel(value);
  onLevelChanged.Invoke(value);
}

void Player::ApplySavedUpgrades(const SavedUpgrades& upgrades) { _savedUpgrades = upgrades; }

void Player::Start() { SetLevel(level()); }

}  // namespace menagerie
