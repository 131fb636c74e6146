#pragma once
#include "core/KLBehaviour.hpp"
#include "core/SavedUpgrades.hpp"
#include "engine/scene/Event.hpp"

namespace menagerie {

/// The keeper the player walks around: the registry's PLAYER. Its level lives only in the save
/// store; the HUD follows it through onLevelChanged.
class Player : public KLBehaviour, public UpgradeReceiver {
public:
  /// The keeper's level from the save store (0 on a fresh installation, or without a save store).
  int level() const;
  /// Stores `value` at once and raises onLevelChanged with it.
  void SetLevel(int value);
  /// Raised with the new level on every write of the level, also when it does not change.
  engine::Event<int> onLevelChanged;

  /// The saved upgrade values handed over at start, kept for the catch zone and the jeep.
  void ApplySavedUpgrades(const SavedUpgrades& upgrades) override;
  const SavedUpgrades& savedUpgrades() const { return _savedUpgrades; }

  /// Writes the stored level back, so the HUD shows it from the first frame.
  void Start() override;

private:
  SavedUpgrades _savedUpgrades;
};

}  // namespace menagerie
