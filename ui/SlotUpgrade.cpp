/*
 * Sells one upgrade level at a time, for cash or for a rewarded ad. Only the level comes from the
 * save store; the price is rebuilt from the authored one by doubling it for each level owned. A
 * click picks cash or ad, Bought checks again once the ad step is over and raises the level, then
 * OnBuyAction charges, reprices and has ApplyUpgrade store and apply the step. Each change of the
 * cash or price ends in the menu's UpdatePrice, which sets the offers afresh.
 */
#include "ui/SlotUpgrade.hpp"

#include <limits>

#include "animals/PlayerCatch.hpp"
#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/RunStatistics.hpp"
#include "core/Wallet.hpp"
#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuUpgrade.hpp"
#include "ui/UpgradeRules.hpp"

namespace menagerie {
namespace {

const glm::vec4 kSoldOutGrey{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kPipLit{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kPipDim{0.3f, 0.3f, 0.35f, 1.0f};

// The test comes before the multiplication because signed overflow is undefined. 1073741823 still
// doubles to 2147483646, while 1073741824 and above stay at the int maximum, 2147483647.
int Doubled(int value) {
  return value > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : value * 2;
}

}  // namespace

void SlotUpgrade::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("bBuy", &SlotUpgrade::bBuy, engine::kRequired)("price", &SlotUpgrade::price)("priceText", &SlotUpgrade::priceText)(
      "icon", &SlotUpgrade::icon)("spriteMoney", &SlotUpgrade::spriteMoney)(
      "spriteRewarded", &SlotUpgrade::spriteRewarded)("maximumUpgradeLevel", &SlotUpgrade::maximumUpgradeLevel)(
      "upgradeType", &SlotUpgrade::upgradeType)("currentUpgradeLevel", &SlotUpgrade::currentUpgradeLevel)(
      "pips", &SlotUpgrade::pips);
}

void SlotUpgrade::Awake() {
  AMenu::Awake();
  CheckInteractable();
  if (upgradeType == UpgradeType::None)
    engine::Debug::LogError("None type found! Please set up a type ({})", gameObject().name());
}

void SlotUpgrade::Start() {
  GetDataSave();
  if (bBuy) bBuy->onClick.runtime.AddListener(this, &SlotUpgrade::OnClickBuy);
  // The load wrote the bare price: offer it for the cash held, as on every showing.
  if (auto* menu = MenuUpgrade::Of(game())) menu->UpdatePrice();
}

void SlotUpgrade::OnEnable() {
  if (auto* menu = MenuUpgrade::Of(game())) menu->UpdatePrice();
}

// Can run again without the price drifting, since it restarts from the authored price. With 100
// authored and level 3 stored, the loop runs for levels 1 and 2 and leaves 400.
void SlotUpgrade::GetDataSave() {
  if (const DataManager* data = dataManager())
    currentUpgradeLevel = UpgradeRules::StoredLevel(*data, upgradeType, currentUpgradeLevel);
  // Taken once only: by a second load `price` is already multiplied, and taking it again would
  // compound the doubling.
  if (!_authoredPrice) _authoredPrice = price;
  price = *_authoredPrice;
  if (priceText) priceText->SetText(std::to_string(price));
  for (int level = 1; level < currentUpgradeLevel; ++level) OnLoadPriceAction();
  CheckInteractable();
  ShowPips();
}

void SlotUpgrade::OnLoadPriceAction() {
  price = Doubled(price);
  if (priceText) priceText->SetText(std::to_string(price));
  CheckInteractable();
}

// Works one way: nothing here makes the button interactable again. A level above the maximum
// counts as sold out too.
bool SlotUpgrade::CheckInteractable() {
  if (currentUpgradeLevel < maximumUpgradeLevel) return true;
  if (bBuy) bBuy->interactable = false;
  if (priceText) {
    priceText->SetText(SOLD_OUT_TEXT);
    if (engine::Transform* plate = priceText->transform().parent())
      if (auto* image = plate->GetComponent<engine::Image>()) image->color = kSoldOutGrey;
  }
  if (icon) icon->color = kSoldOutGrey;
  return false;
}

// Does not look at the level, so callers must skip sold-out slots, or the price would replace
// their "Sold Out" text.
void SlotUpgrade::ShowOffer(int cash) {
  const bool rewarded = !Wallet::Quote(cash, price).affordable;
  if (priceText) priceText->SetText(rewarded ? FREE_TEXT : std::to_string(price));
  if (icon) icon->icon = rewarded ? spriteRewarded : spriteMoney;
}

void SlotUpgrade::OnClickBuy() {
  Game* controller = game();
  KLManager* publisher = klManager();
  if (!controller || currentUpgradeLevel >= maximumUpgradeLevel) return;
  // The callbacks may run after this slot is destroyed, so they hold a Ref and test it instead of
  // capturing `this`.
  engine::Ref<SlotUpgrade> self = *this;
  // The choice follows the cash at the click, not the label, which may lag behind it.
  if (!Wallet::Quote(*controller, price).affordable) {
    auto granted = [self](bool earned) {
      if (earned && self) self->Bought(true);
    };
    // Without a publisher there is no ad to earn the level with, so a click short of cash does
    // nothing.
    if (publisher) publisher->adsManager().ShowRewarded(granted);
    return;
  }
  auto buy = [self] {
    if (self) self->Bought(false);
  };
  AfterInterstitial(publisher, buy);
}

void SlotUpgrade::Bought(bool isFree) {
  // Tested again since the click: the level may have reached the top while an ad was up, and a
  // late callback must not push it further.
  if (currentUpgradeLevel >= maximumUpgradeLevel) return;
  if (!isFree) {
    // The cash may have gone while the interstitial was up: no cash, no level.
    Game* controller = game();
    if (!controller || !Wallet::Quote(*controller, price).affordable) return;
  }
  // Raised before OnBuyAction, which stores and reports this number as the level now owned.
  ++currentUpgradeLevel;
  OnBuyAction(isFree);
  if (auto* menu = MenuUpgrade::Of(game())) menu->UpdatePrice();
}

void SlotUpgrade::OnBuyAction(bool isFree) {
  // Read before the price doubles below. Buying level 2 at 100 charges and logs 100, then leaves
  // 200 as the next price.
  const int paid = isFree ? 0 : price;
  if (Game* controller = game(); controller && paid > 0)
    Wallet::Execute(*controller, {CashChange::Flow::Sink, paid, ITEM_TYPE, UpgradeName(upgradeType),
                                  std::nullopt});
  price = Doubled(price);
  if (priceText) priceText->SetText(std::to_string(price));
  ApplyUpgrade();
  RunStatistics::Add(RunCounter::UpgradesBought);
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("upgradeBought", {{"upgrade", UpgradeName(upgradeType)},
                                                             {"level", currentUpgradeLevel},
                                                             {"paid", paid},
                                                             {"rewarded", isFree}});
  // Has to follow the SetText above: at the top level it replaces the freshly written price with
  // "Sold Out".
  CheckInteractable();
  ShowPips();
}

void SlotUpgrade::ApplyUpgrade() {
  DataManager* data = dataManager();
  if (!data) return;
  // The step goes onto the stored values, never onto a boosted live value.
  SavedUpgrades values = data->ReadSavedUpgrades();
  if (!UpgradeRules::ApplyStep(values, upgradeType)) return;
  // Stored before the keeper is looked up, so the purchase is kept even when there is no keeper to
  // apply it to.
  UpgradeRules::Store(*data, upgradeType, currentUpgradeLevel, values);
  Player* keeper = player();
  if (!keeper) return;
  keeper->ApplySavedUpgrades(values);
  // A zone marker on show takes the new radius at once.
  if (upgradeType == UpgradeType::CatchRadius && keeper->isInCatchZone)
    if (auto* catcher = keeper->GetComponentInChildren<PlayerCatch>(true)) catcher->ActiveCatchZone();
}

void SlotUpgrade::ShowPips() {
  if (!pips) return;
  engine::Transform& row = pips->transform();
  // Children count from 0 and levels from 1, so level 3 lights children 0, 1 and 2. A child
  // without an image is skipped but still takes up a position.
  for (std::size_t i = 0; i < row.childCount(); ++i)
    if (auto* pip = row.GetChild(i).GetComponent<engine::Image>())
      pip->color = static_cast<int>(i) < currentUpgradeLevel ? kPipLit : kPipDim;
}

}  // namespace menagerie
