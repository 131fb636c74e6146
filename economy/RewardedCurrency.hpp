#pragma once
#include "core/KLBehaviour.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace menagerie {

/// A spinning, bobbing cash pickup: the keeper walking into it pops up an offer of cash that grows
/// with the keeper's level, paid after a rewarded advertisement watched to the end. It is never
/// used up.
class RewardedCurrency final : public KLBehaviour {
public:
  /// What the offer shows before the keeper first walks in.
  int nbDollars = 0;
  engine::Ref<engine::GameObject> visual;
  /// The burst of money at a payout.
  engine::Ref<engine::GameObject> vfxMoneyPoof;
  /// The world-space offer panel; scale 0 while hidden.
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::Text> tAmount;

  static constexpr float kTurnSeconds = 15.0f;
  static constexpr float kBobHeight = 0.65f;
  static constexpr float kBobSeconds = 2.0f;
  static constexpr float kPanelScale = 0.015f;
  static constexpr float kPanelSeconds = 0.35f;
  static constexpr const char* ITEM_TYPE = "rewarded";

  static void Fields(engine::FieldList& f);
  static void Methods(engine::MethodList& m);

  /// The amount on offer, and paid out.
  int offer() const { return _computeNbDollars; }
  /// Plays the rewarded advertisement; its end pays the offer when the reward was earned.
  void ShowRewarded();
  void OnRewarded(bool status);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  void ShowAmount();

  int _computeNbDollars = 0;
};

}  // namespace menagerie
