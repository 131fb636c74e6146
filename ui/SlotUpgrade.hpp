#pragma once
#include <optional>
#include <string>

#include "core/AMenu.hpp"
#include "ui/UpgradeType.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace menagerie {

/// One row of the upgrade menu: an upgrade with its level pips and its price button. Each
/// purchase raises the level by one, applies the upgrade's step to the stored values of the
/// keeper or the jeep and doubles the price; at the top level the row is sold out for good. A
/// player short of cash gets the level for a rewarded advertisement instead.
class SlotUpgrade final : public AMenu {
public:
  engine::Ref<engine::Button> bBuy;
  /// Cash price of the next level; the authored value is the price at level 1.
  int price = 0;
  /// The price, "Free" or "Sold Out"; its parent carries the price plate image.
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Image> icon;
  /// Icon names of the cash and of the rewarded advertisement.
  std::string spriteMoney;
  std::string spriteRewarded;
  int maximumUpgradeLevel = 5;
  UpgradeType upgradeType = UpgradeType::None;
  /// The level owned, from 1.
  int currentUpgradeLevel = 1;
  /// Optional: one pip per level, lit up to the level owned.
  engine::Ref<engine::GameObject> pips;

  static constexpr const char* ITEM_TYPE = "upgrade";
  static constexpr const char* FREE_TEXT = "Free";
  static constexpr const char* SOLD_OUT_TEXT = "Sold Out";

  static void Fields(engine::FieldList& f);

  /// Loads the level from the save store and sets the price from the authored one; loading
  /// again gives the same level and price.
  void GetDataSave();
  /// True while the slot can still be bought; otherwise it takes its sold-out look.
  bool CheckInteractable();
  void OnLoadPriceAction();
  /// One purchase, the level already raised: charges the price unless free, doubles it and
  /// applies the upgrade.
  void OnBuyAction(bool isFree);
  /// What the menu shows for the cash held: the price with the cash icon, or "Free" with the
  /// rewarded icon when the cash is short.
  void ShowOffer(int cash);

  void Awake() override;
  void Start() override;
  void OnEnable() override;

private:
  void OnClickBuy();
  void Bought(bool isFree);
  void ApplyUpgrade();
  void ShowPips();

  /// The price at level 1, taken from `price` before the first load changes it.
  std::optional<int> _authoredPrice;
};

}  // namespace menagerie
