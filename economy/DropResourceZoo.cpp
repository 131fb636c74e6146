#include "economy/DropResourceZoo.hpp"

#include <string>

#include "core/CashCounterHud.hpp"
#include "core/Feedback.hpp"
#include "core/Game.hpp"
#include "core/HudAccess.hpp"
#include "core/Wallet.hpp"
#include "economy/FloatingText.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

namespace {
constexpr float kBobHeight = 0.8f;
constexpr float kBobSeconds = 1.0f;
constexpr float kLingerSeconds = 1.0f;
}  // namespace

void DropResourceZoo::Fields(engine::FieldList& f) {
  DropResource::Fields(f);
  f("moneyFountain", &DropResourceZoo::moneyFountain)("floatingAmount", &DropResourceZoo::floatingAmount)(
      "onGround", &DropResourceZoo::onGround);
}

void DropResourceZoo::Start() {
  IsAttracted = false;
  if (onGround) Bob();
}

void DropResourceZoo::Land() {
  if (onGround) return;
  onGround = true;
  Bob();
}

void DropResourceZoo::Bob() {
  // Bobbing starts once the bill lies still: during its drop the jump moves it.
  engine::Tweens::MoveY(transform(), transform().position().y + kBobHeight, kBobSeconds)
      .SetEase(engine::EaseType::InBounce)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void DropResourceZoo::OnTriggerEnter(engine::Collider& other) {
  if (spent_) return;
  if (other.CompareTag("Player")) {
    Collect();
    return;
  }
  if (!other.CompareTag("DropResource")) return;
  auto* grounded = other.GetComponent<DropResourceZoo>();
  if (!grounded || grounded == this || !grounded->onGround || grounded->spent_) return;
  // Two grounded bills touching both hear the contact: the one that absorbs is spent for the
  // other's handler, so the pair merges once.
  grounded->sellPrice += sellPrice;
  spent_ = true;
  engine::Destroy(gameObject());
}

void DropResourceZoo::Collect() {
  // Paid once: the bill lingers a second for its effect but reacts to nothing more.
  spent_ = true;
  engine::Tweens::Kill(transform());
  if (Game* controller = game()) {
    if (auto* counter = HudAs<CashCounterHud>(controller)) counter->FlyCashToCounter(transform().position(), sellPrice);
    Wallet::Execute(*controller, {CashChange::Flow::Source, sellPrice, "groundCash", gameObject().name(),
                                  RunCounter::CashCollected});
  }
  if (floatingAmount) FloatingText::Pop(*floatingAmount, transform().position(), FloatingText::Gain(sellPrice));
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent("groundCash", {{"amount", sellPrice}});
  PlayFeedback(CASH_EFFECT, true);
  if (moneyFountain) engine::Instantiate(*moneyFountain, transform().position(), moneyFountain->transform().rotation());
  if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(false);
  engine::Destroy(gameObject(), kLingerSeconds);
}

}  // namespace menagerie
