/*
 * Trades a rewarded advertisement for cash. Entering the trigger sets _computeNbDollars from the
 * keeper's level and scales the offer panel up; ShowRewarded, registered by name in Methods,
 * passes a callback to the ads manager, and OnRewarded pays when that callback reports success.
 * The label, the flight to the counter, the wallet and the log all read that one field, so they
 * agree on the amount.
 */
#include "economy/RewardedCurrency.hpp"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/CashCounterHud.hpp"
#include "core/Feedback.hpp"
#include "core/Game.hpp"
#include "core/HudAccess.hpp"
#include "core/SceneNames.hpp"
#include "core/Wallet.hpp"
#include "economy/LevelPrice.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void RewardedCurrency::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("nbDollars", &RewardedCurrency::nbDollars)("visual", &RewardedCurrency::visual)(
      "vfxMoneyPoof", &RewardedCurrency::vfxMoneyPoof)("canvas", &RewardedCurrency::canvas)(
      "tAmount", &RewardedCurrency::tAmount);
}

void RewardedCurrency::Methods(engine::MethodList& m) { m("ShowRewarded", &RewardedCurrency::ShowRewarded); }

void RewardedCurrency::Awake() {
  KLBehaviour::Awake();
  if (canvas) canvas->transform().SetLocalScale(glm::vec3(0.0f));
  // ShowAmount prints _computeNbDollars, so the authored amount stands there until OnTriggerEnter
  // replaces it.
  _computeNbDollars = nbDollars;
}

void RewardedCurrency::OnEnable() {
  ShowAmount();
  if (!visual) return;
  engine::Transform& at = visual->transform();
  // Linear easing and incremental loops join the turns without a pause: 360 degrees in 15 seconds
  // is a steady 24 a second.
  engine::Tweens::RotateBy(at, {0.0f, 360.0f, 0.0f}, kTurnSeconds)
      .SetEase(engine::EaseType::Linear)
      .SetLoops(-1, engine::LoopType::Incremental);
  engine::Tweens::MoveLocalY(at, at.localPosition().y + kBobHeight, kBobSeconds)
      .SetEase(engine::EaseType::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void RewardedCurrency::OnDisable() {
  // Tweens with -1 loops never finish by themselves; left running, they would be joined by a
  // second pair at the next OnEnable.
  if (visual) engine::Tweens::Kill(visual->transform());
}

void RewardedCurrency::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG)) return;
  // Even a keeper of level 0 is offered the level-1 amount.
  const Player* keeper = player();
  // LevelPrice(0) is 0, hence the floor: level 0 offers 10³ = 1,000 and level 4 offers 40³ =
  // 64,000.
  _computeNbDollars = LevelPrice(std::max(keeper ? keeper->level() : 0, 1));
  ShowAmount();
  if (canvas)
    engine::Tweens::Scale(canvas->transform(), glm::vec3(kPanelScale), kPanelSeconds).SetEase(engine::EaseType::OutBack);
}

void RewardedCurrency::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(PLAYER_TAG) || !canvas) return;
  engine::Tweens::Scale(canvas->transform(), glm::vec3(0.0f), kPanelSeconds).SetEase(engine::EaseType::InBack);
}

void RewardedCurrency::ShowRewarded() {
  engine::Ref<RewardedCurrency> self = *this;
  // The advertisement may outlast this pickup, so the callback tests its Ref before paying.
  auto paid = [self](bool status) {
    if (self) self->OnRewarded(status);
  };
  if (KLManager* publisher = klManager()) publisher->adsManager().ShowRewarded(paid);
}

void RewardedCurrency::OnRewarded(bool status) {
  if (!status) return;
  if (Game* controller = game()) {
    if (auto* counter = HudAs<CashCounterHud>(controller))
      counter->FlyCashToCounter(transform().position(), _computeNbDollars);
    Wallet::Execute(*controller, {CashChange::Flow::Source, _computeNbDollars, ITEM_TYPE, gameObject().name(),
                                  std::nullopt});
  }
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("rewardedCash", {{"pickup", gameObject().name()}, {"amount", _computeNbDollars}});
  PlayFeedback(CASH_EFFECT);
  // The burst starts 1 unit above the pickup; the -90 degree turn about X points its local +Z
  // straight up.
  if (vfxMoneyPoof)
    engine::Instantiate(*vfxMoneyPoof, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f),
                        glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
}

void RewardedCurrency::ShowAmount() {
  if (tAmount) tAmount->SetText(std::to_string(_computeNbDollars));
}

}  // namespace menagerie
