#include "economy/StackSeller.hpp"

#include <string>

#include "core/CashCounterHud.hpp"
#include "core/DataManager.hpp"
#include "core/Feedback.hpp"
#include "core/Game.hpp"
#include "core/HudAccess.hpp"
#include "core/Wallet.hpp"
#include "economy/DropResource.hpp"
#include "economy/FloatingText.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Particles.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

namespace {
constexpr float kBillSeconds = 0.01f;
}  // namespace

void StackSeller::Fields(engine::FieldList& f) {
  StackBase::Fields(f);
  f("moneyFoutain", &StackSeller::moneyFoutain)("floatingAmount", &StackSeller::floatingAmount);
}

void StackSeller::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  engine::Ref<StackSeller> self = *this;
  auto cashIn = [self] {
    if (!self) return;
    self->StartCoroutine(self->RemoveAllCurrency());
    self->CompleteTutorialStep(&DataManager::GetTutoStepFive, &DataManager::SetTutoStepFive);
  };
  AfterInterstitial(klManager(), cashIn);
}

engine::Routine StackSeller::RemoveAllCurrency() {
  if (moneyFoutain) {
    // The fountain waits switched off in the scene until the first cash-in.
    moneyFoutain->gameObject().SetActive(true);
    moneyFoutain->Play();
  }
  engine::Ref<FloatingText> label;
  if (floatingAmount && count() > 0)
    if (FloatingText* shown = FloatingText::Show(*floatingAmount, transform().position(), FloatingText::Gain(0)))
      label = *shown;
  std::int64_t cashed = 0;
  // The till rings once as the pile starts going; the bills pop one by one after it.
  if (count() > 0) PlayFeedback(CASH_EFFECT);
  while (DropResource* top = count() > 0 ? GetLastObjectOf(*this, typeStack) : nullptr) {
    if (Game* controller = game()) {
      // The bill is seen flying into the counter, which counts it in as it lands.
      if (auto* counter = HudAs<CashCounterHud>(controller))
        counter->FlyCashToCounter(top->transform().position(), top->sellPrice);
      cashed += Wallet::Execute(*controller, {CashChange::Flow::Source, top->sellPrice, "sale", gameObject().name(),
                                              RunCounter::CashCollected});
    }
    if (label) label->SetText(FloatingText::Gain(cashed));
    RemoveLastItemInStack();
    co_await engine::WaitForSeconds(kBillSeconds);
  }
  if (moneyFoutain) moneyFoutain->Stop();
  if (label) label->Release();
}

}  // namespace menagerie
