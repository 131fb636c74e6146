#pragma once
#include "economy/StackBase.hpp"

namespace engine {
class ParticleFountain;
}  // namespace engine

namespace menagerie {

/// The cash pile on the seller desk. Stepping onto it (after an interstitial) cashes it in: one
/// bill a frame goes off the pile into the player's cash while the money fountain plays and a
/// label over the pile counts up what came in. The keeper need not stay on it.
class StackSeller final : public StackBase {
public:
  engine::Ref<engine::ParticleFountain> moneyFoutain;
  /// The floating amount (a FloatingText template) over the pile while it is cashed in ("+120"),
  /// and over a visitor as it pays.
  engine::Ref<engine::GameObject> floatingAmount;

  static void Fields(engine::FieldList& f);

  engine::Routine RemoveAllCurrency();

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace menagerie
