#include "economy/StackSeller.hpp"

#include <string>

#include "core/DataManager.hpp"
#include "core/Game.hpp"
#include "core/ObjectiveGuide.hpp"
#include "core/Wallet.hpp"
#include "economy/DropResource.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Particles.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Text.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

namespace {
constexpr float kBillSeconds = 0.01f;
constexpr float kLabelHeight = 1.5f;
constexpr float kLabelRise = 1.2f;
constexpr float kLabelSeconds = 0.9f;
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
    if (DataManager* data = self->dataManager(); data && !data->GetTutoStepFive()) {
      const Game* controller = self->game();
      if (auto* guide = controller ? dynamic_cast<ObjectiveGuide*>(controller->objectivesManager.get()) : nullptr)
        guide->TryNextPoint();
      data->SetTutoStepFive(true);
    }
  };
  if (KLManager* publisher = klManager()) publisher->adsManager().ShowInterstitial(cashIn, -1.0f, false);
  else cashIn();
}

engine::Routine StackSeller::RemoveAllCurrency() {
  if (moneyFoutain) {
    // The fountain waits switched off in the scene until the first cash-in.
    moneyFoutain->gameObject().SetActive(true);
    moneyFoutain->Play();
  }
  engine::Ref<engine::GameObject> shown;
  engine::Ref<engine::Text> label;
  if (floatingAmount && count() > 0) {
    shown = engine::Instantiate(*floatingAmount, transform().position() + glm::vec3(0.0f, kLabelHeight, 0.0f),
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Text* text = shown->GetComponentInChildren<engine::Text>()) label = *text;
  }
  std::int64_t cashed = 0;
  while (DropResource* top = count() > 0 ? GetLastObjectOf(*this, typeStack) : nullptr) {
    if (Game* controller = game()) {
      cashed += Wallet::Execute(*controller, {CashChange::Flow::Source, top->sellPrice, "sale", gameObject().name(),
                                              RunCounter::CashCollected});
    }
    if (label) label->text = "+" + std::to_string(cashed);
    RemoveLastItemInStack();
    co_await engine::WaitForSeconds(kBillSeconds);
  }
  if (moneyFoutain) moneyFoutain->Stop();
  if (shown) {
    engine::Transform& at = shown->transform();
    engine::Tweens::Move(at, at.position() + glm::vec3(0.0f, kLabelRise, 0.0f), kLabelSeconds);
    engine::Destroy(*shown, kLabelSeconds);
  }
}

}  // namespace menagerie
