/*
 * Sells what a zone guards in small charges spread over time. Entering the trigger hands the HUD a
 * callback to Pay, which starts CurrencyMove; that coroutine charges the wallet until cost reaches
 * 0, then passes CompletePurchase to AfterInterstitial, and SpawnActiveAfterBuy does the
 * unlocking. A stored unlock jumps from Start straight to that last step. _onTrigger keeps the
 * charging alive, while _paying and _bought refuse a second payment.
 */
#include "economy/PaymentZone.hpp"

#include "core/DataManager.hpp"
#include "core/Feedback.hpp"
#include "core/Game.hpp"
#include "core/HudAccess.hpp"
#include "core/PurchaseHud.hpp"
#include "core/RunStatistics.hpp"
#include "core/SceneNames.hpp"
#include "core/Wallet.hpp"
#include "economy/LevelPrice.hpp"
#include "economy/PaymentTicks.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Particles.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "zoo/Enclosure.hpp"

namespace menagerie {

void PaymentZone::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("uniqueId", &PaymentZone::uniqueId)("noScalableCost", &PaymentZone::noScalableCost)("cost", &PaymentZone::cost)(
      "activeAfterBuy", &PaymentZone::activeAfterBuy)("otherPaymentZone", &PaymentZone::otherPaymentZone)(
      "visual", &PaymentZone::visual)("wall", &PaymentZone::wall)("tAmount", &PaymentZone::tAmount);
}

bool PaymentZone::spawnAtStart() const {
  const DataManager* data = dataManager();
  return data && data->GetPaymentZoneHasSpawn(uniqueId);
}

void PaymentZone::SetSpawnAtStart(bool value) {
  if (DataManager* data = dataManager()) data->SetPaymentZoneHasSpawn(uniqueId, value);
}

void PaymentZone::Start() {
  if (!noScalableCost) {
    // Level 3 costs 30³ = 27,000. With no keeper the level counts as 0 and the price is 0 too: the
    // label reads Free, and CurrencyMove skips its loop and completes without charging.
    const Player* keeper = player();
    cost = LevelPrice(keeper ? keeper->level() : 0);
  }
  // cost counts down as the zone is paid, so the full price is kept apart for the purchase log.
  _price = cost;
  if (tAmount) tAmount->SetText(cost == 0 ? "Free" : std::to_string(cost));
  if (activeAfterBuy) activeAfterBuy->SetActive(false);
  if (spawnAtStart()) SpawnActiveAfterBuy();
}

void PaymentZone::OnEnable() {
  // The zone pops in: it overshoots a little and settles.
  engine::Transform& at = transform();
  at.SetLocalScale(glm::vec3(kAppearFrom));
  auto settle = [&at] { engine::Tweens::Scale(at, glm::vec3(1.0f), kPopSeconds); };
  engine::Tweens::Scale(at, glm::vec3(kPopScale), kPopSeconds).OnComplete(settle);
}

void PaymentZone::OnDisable() {
  // Deactivating the object ends the payment routine with it.
  _paying = false;
}

void PaymentZone::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  _onTrigger = true;
  if (visual) engine::Tweens::Scale(visual->transform(), glm::vec3(kPopScale), kPopSeconds);
  auto* hud = HudAs<PurchaseHud>(game());
  if (!hud) return;
  hud->ShowPaymentZoneButton(true);
  // The button can outlive the zone, so the callback holds a Ref and tests it before calling Pay.
  engine::Ref<PaymentZone> self = *this;
  hud->OnClickPaymentZoneButton(*this, [self] {
    if (self) self->Pay();
  });
}

// Leaving does not cancel CurrencyMove directly: the coroutine finds _onTrigger false at its next
// tick and ends there, with cost left at what is still owed.
void PaymentZone::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  _onTrigger = false;
  if (visual) engine::Tweens::Scale(visual->transform(), glm::vec3(1.0f), kPopSeconds);
  StopBillDrop();
  ShowButton(false);
}

void PaymentZone::Pay() {
  // Hidden before the check, so a refused press clears the button too; after a payment that ran
  // out of cash, the keeper steps out and in again to get it back.
  ShowButton(false);
  // One payment at a time and one purchase per zone: a second press while the bills still
  // drop would charge twice and could raise the keeper's level twice.
  if (_paying || _bought) return;
  if (const Player* keeper = player(); keeper && keeper->psBilletDrop) keeper->psBilletDrop->Play();
  _paying = true;
  StartCoroutine(CurrencyMove());
}

engine::Routine PaymentZone::CurrencyMove() {
  // Fixed for the whole payment from what is owed now: 1,010 gives 50 a tick, so 20 ticks take
  // 1,000 and a 21st takes the last 10. A resumed payment with 400 left drains at 20 a tick.
  const int tick = PaymentTicks::TickAmount(cost);
  co_await engine::WaitForSeconds(kFirstTickDelay);
  while (cost > 0) {
    Game* controller = game();
    // With 200 owed, a tick of 50 and 30 in cash, this charges 30; the next tick finds no cash,
    // gets 0 and leaves 170 owed.
    const int charge = controller && _onTrigger ? PaymentTicks::Charge(tick, cost, controller->Currency()) : 0;
    if (charge <= 0) {
      // Out of cash or the keeper walked off: the zone keeps what is left to pay.
      StopBillDrop();
      _paying = false;
      co_return;
    }
    Wallet::Execute(*controller, {CashChange::Flow::Sink, charge, ITEM_TYPE, uniqueId, std::nullopt});
    cost -= charge;
    ShowCost();
    co_await engine::WaitForSeconds(kTickSeconds);
  }
  // Set before the interstitial: with _paying cleared, this alone keeps Pay from starting again
  // while CompletePurchase is still to come.
  _bought = true;
  _paying = false;
  StopBillDrop();
  engine::Ref<PaymentZone> self = *this;
  auto complete = [self] {
    if (self) self->CompletePurchase();
  };
  AfterInterstitial(klManager(), complete);
}

// The pen must be looked up before SpawnActiveAfterBuy runs, because that takes the first child
// out of the holder.
void PaymentZone::CompletePurchase() {
  const Enclosure* pen = activeAfterBuy && activeAfterBuy->transform().childCount() > 0
                             ? activeAfterBuy->transform().GetChild(0).gameObject().GetComponent<Enclosure>()
                             : nullptr;
  // The log says whether the purchase opened a pen, so a run's levels can be audited from it alone.
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("zonePurchased", {{"zone", uniqueId}, {"price", _price}, {"pen", pen != nullptr}});
  CompleteTutorialStep(&DataManager::GetTutoStepOne, &DataManager::SetTutoStepOne);
  PlayFeedback(UNLOCK_EFFECT);
  RunStatistics::Add(RunCounter::ZonesBought);
  if (pen) {
    RunStatistics::Add(RunCounter::PensBought);
    RaiseKeeperLevel(engine::EnumName(pen->typeEnclosure, ""));
  }
  SpawnActiveAfterBuy();
}

void PaymentZone::RaiseKeeperLevel(std::string_view unlockedSpecies) {
  Player* keeper = player();
  if (!keeper) return;
  const int reached = keeper->level() + 1;
  keeper->SetLevel(reached);
  PlayFeedback(LEVEL_UP_EFFECT);
  if (auto* hud = HudAs<PurchaseHud>(game())) hud->InstantiateLevelUpPopUp(unlockedSpecies);
  KLManager* publisher = klManager();
  if (publisher) {
    publisher->analyticsManager().LogEvent("keeperLevel", {{"level", reached}, {"zone", uniqueId}});
    // The end of one level is reported before the start of the next, and GetLevel is read after
    // SetLevel so that the start carries the updated number.
    publisher->OnGameFinished(true, 0);
  }
  if (DataManager* data = dataManager()) {
    data->SetLevel();
    if (publisher) publisher->OnGameStarted(data->GetLevel());
  }
}

void PaymentZone::SpawnActiveAfterBuy() {
  _bought = true;
  if (activeAfterBuy && activeAfterBuy->transform().childCount() > 0) {
    engine::Transform& unlocked = activeAfterBuy->transform().GetChild(0);
    // Start switched the holder off, so the child has to leave it before switching it on can make
    // it appear.
    unlocked.SetParent(nullptr, true);
    unlocked.gameObject().SetActive(true);
    // It grows up out of the ground with a slight overshoot.
    unlocked.SetLocalScale({1.0f, 0.0f, 1.0f});
    engine::Tweens::Scale(unlocked, glm::vec3(1.0f), kGrowSeconds).SetEase(engine::EaseType::OutBack);
  }
  if (otherPaymentZone) otherPaymentZone->SetActive(true);
  gameObject().SetActive(false);
  if (wall) engine::Destroy(*wall);
  SetSpawnAtStart(true);
  engine::Destroy(gameObject(), kRemoveDelay);
}

void PaymentZone::ShowCost() {
  if (tAmount) tAmount->SetText(std::to_string(cost));
}

void PaymentZone::StopBillDrop() {
  if (const Player* keeper = player(); keeper && keeper->psBilletDrop) keeper->psBilletDrop->Stop();
}

void PaymentZone::ShowButton(bool shown) {
  if (auto* hud = HudAs<PurchaseHud>(game())) hud->ShowPaymentZoneButton(shown);
}

}  // namespace menagerie
