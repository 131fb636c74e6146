#pragma once
#include "core/AMenu.hpp"
#include "player/KeeperBoost.hpp"
#include "ui/BoostType.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace menagerie {

class BoostButton;

/// The boost popup: the boost on offer with its multiplier, and the button that plays the
/// rewarded advertisement which grants it. The boosts running at once combine on top of the
/// keeper's base values, and each one's end takes away only its own share.
class BoostUI final : public AMenu {
public:
  engine::Ref<engine::Button> bExit;
  engine::Ref<engine::Button> bGetIt;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> textMultiplier;
  engine::Ref<BoostButton> speedBoost;
  engine::Ref<BoostButton> catchBoost;
  /// The boost on offer, set by the button that opened the popup.
  BoostType boostType = BoostType::None;

  static void Fields(engine::FieldList& f);

  /// What the rewarded advertisement's end does: a boost only when the reward was earned.
  void OnRewarded(bool rewarded);
  /// The keeper takes the boosts running now (the neutral boost when none runs).
  void ApplyBoosts();
  /// The combined boost of the buttons whose boost runs.
  KeeperBoost RunningBoost() const;

  void Start() override;

private:
  void OnClickGetIt();
};

}  // namespace menagerie
