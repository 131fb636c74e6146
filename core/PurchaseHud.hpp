#pragma once
#include <functional>
#include <string_view>

#include "engine/scene/Object.hpp"

namespace menagerie {

/// Implemented by the in-play HUD: what a payment zone shows while the keeper stands on it and
/// once a pen is bought. Binding works as for the other shortcut buttons: the click runs `action`
/// for `owner`, never once the owner is destroyed.
class PurchaseHud {
public:
  virtual void ShowPaymentZoneButton(bool shown) = 0;
  virtual void OnClickPaymentZoneButton(const engine::Object& owner, std::function<void()> action) = 0;
  /// Opens one more level-up popup naming what the keeper's new level opens: the species of the
  /// pen just bought (its scene-file name) where the popup knows it, else its entry for the level.
  virtual void InstantiateLevelUpPopUp(std::string_view unlockedSpecies = {}) = 0;

protected:
  ~PurchaseHud() = default;
};

}  // namespace menagerie
