#pragma once
#include <string>
#include <string_view>

#include "core/KLBehaviour.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace menagerie {

/// A patch of ground with a price: while the keeper stands on it the HUD offers the payment
/// button, which drains the cash into the zone tick by tick. Once the price is paid (and the
/// interstitial is over) the zone unlocks what it guards: the first child of activeAfterBuy grows
/// out of the ground, the follow-up zone appears, the wall goes, and the zone removes itself. The
/// unlock is stored, so every load restores it, and a restored zone's follow-up zone restores in
/// turn. Buying a pen raises the keeper's level.
class PaymentZone final : public KLBehaviour {
public:
  /// The zone's name in the save store; zones without one share a single flag.
  std::string uniqueId;
  /// True: the price is `cost` as authored; false: (10 × keeper level)³, fixed at first start.
  bool noScalableCost = false;
  /// The price still to pay.
  int cost = 0;
  /// Holder of what the zone unlocks (its first child); kept inactive.
  engine::Ref<engine::GameObject> activeAfterBuy;
  engine::Ref<engine::GameObject> otherPaymentZone;
  /// The zone's marking; swells while the keeper stands on it.
  engine::Ref<engine::GameObject> visual;
  engine::Ref<engine::GameObject> wall;
  engine::Ref<engine::Text> tAmount;

  static constexpr float kFirstTickDelay = 0.25f;
  static constexpr float kTickSeconds = 0.05f;
  static constexpr float kPopSeconds = 0.15f;
  static constexpr float kPopScale = 1.15f;
  /// Where the pop-in starts: next to nothing, but still a volume the physics accepts.
  static constexpr float kAppearFrom = 0.01f;
  static constexpr float kGrowSeconds = 0.35f;
  static constexpr float kRemoveDelay = 1.5f;
  static constexpr const char* ITEM_TYPE = "zone";

  static void Fields(engine::FieldList& f);

  /// The stored unlock flag of this zone.
  bool spawnAtStart() const;
  void SetSpawnAtStart(bool value);

  bool onTrigger() const { return _onTrigger; }
  bool isPaying() const { return _paying; }

  /// The payment button's action: starts paying unless a payment already runs or the zone is
  /// bought.
  void Pay();
  /// Unlocks what the zone guards and removes the zone; used on purchase and when restoring.
  void SpawnActiveAfterBuy();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  engine::Routine CurrencyMove();
  /// The purchase once the interstitial is over: tutorial step, a pen's level-up, the unlock.
  void CompletePurchase();
  /// A pen of `unlockedSpecies` (its scene-file name) was bought: the keeper's level goes up.
  void RaiseKeeperLevel(std::string_view unlockedSpecies);
  void ShowCost();
  void StopBillDrop();
  void ShowButton(bool shown);

  bool _onTrigger = false;
  bool _paying = false;
  bool _bought = false;
  int _price = 0;
};

}  // namespace menagerie
