/*
 * Trades a rewarded ad for a boost and turns the running boosts into one KeeperBoost for the
 * player. The click on bGetIt asks the ads manager for the ad, whose callback reaches OnRewarded;
 * that starts the button matching boostType and applies the total. The popup stores no list of
 * running boosts: RunningBoost rebuilds the total from the two buttons on each call, so a start
 * and an end both go through ApplyBoosts.
 */
#include "ui/BoostUI.hpp"

#include "engine/core/Debug.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "player/Player.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/BoostButton.hpp"

namespace menagerie {

void BoostUI::Fields(engine::FieldList& f) {
  AMenu::Fields(f);
  f("bExit", &BoostUI::bExit)("bGetIt", &BoostUI::bGetIt)("icon", &BoostUI::icon)(
      "textMultiplier", &BoostUI::textMultiplier)("speedBoost", &BoostUI::speedBoost)(
      "catchBoost", &BoostUI::catchBoost)("boostType", &BoostUI::boostType);
}

void BoostUI::Start() {
  if (bExit) bExit->onClick.runtime.AddListener(*this, [this] { Hide(); });
  if (bGetIt) bGetIt->onClick.runtime.AddListener(this, &BoostUI::OnClickGetIt);
}

void BoostUI::OnClickGetIt() {
  // The ad can outlast the popup, so its callback checks this reference before calling back in.
  engine::Ref<BoostUI> self = *this;
  auto granted = [self](bool rewarded) {
    if (self) self->OnRewarded(rewarded);
  };
  if (KLManager* publisher = klManager()) publisher->adsManager().ShowRewarded(granted);
}

void BoostUI::OnRewarded(bool rewarded) {
  if (!rewarded) return;
  engine::Debug::Log("boost={}", BoostName(boostType));
  // BoostType::None matches neither button and ends in null, so nothing is started or logged as
  // granted.
  BoostButton* button = boostType == BoostType::Speed ? speedBoost.get()
                        : boostType == BoostType::Catch ? catchBoost.get()
                                                        : nullptr;
  if (!button) return;
  // StartBoost has to come before ApplyBoosts, since RunningBoost counts only buttons already
  // marked as running.
  button->StartBoost();
  ApplyBoosts();
  if (KLManager* publisher = klManager())
    publisher->analyticsManager().LogEvent(
        "boostGranted", {{"boost", BoostName(boostType)}, {"seconds", button->boostDuration}, {"multiplier", button->multiplier}});
  Hide();
}

KeeperBoost BoostUI::RunningBoost() const {
  KeeperBoost boost;
  if (speedBoost && speedBoost->isRunning()) boost.walkFactor *= speedBoost->multiplier;
  if (catchBoost && catchBoost->isRunning()) {
    // With a multiplier of 2.5 the divisor is multiplied by 2.5, but the capacity factor below by
    // 2, as the cast drops the fraction.
    boost.catchTimeDivisor *= catchBoost->multiplier;
    // The bag grows by whole animals only: a ×1.5 boost quickens the catch but adds no room.
    boost.capacityFactor *= static_cast<int>(catchBoost->multiplier);
  }
  return boost;
}

void BoostUI::ApplyBoosts() {
  if (Player* keeper = player()) keeper->SetBoost(RunningBoost());
}

}  // namespace menagerie
