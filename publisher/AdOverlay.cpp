/*
 * Mirrors the ads model onto the ad and loading screens. Refresh reads the state anew on each
 * call, and a press on the close button goes back to the same model. An ad on screen takes
 * precedence over loading, and without a publisher root both screens are hidden.
 */
#include "publisher/AdOverlay.hpp"

#include <cmath>

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

void AdOverlay::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("gAd", &AdOverlay::gAd)("gLoading", &AdOverlay::gLoading)("tCountdown", &AdOverlay::tCountdown)(
      "bClose", &AdOverlay::bClose, engine::kRequired)("closeCountdownPrefix", &AdOverlay::closeCountdownPrefix)(
      "rewardCountdownPrefix", &AdOverlay::rewardCountdownPrefix)("rewardEarnedText", &AdOverlay::rewardEarnedText);
}

void AdOverlay::OnButton() {
  if (KLManager* root = KLManager::Instance()) root->adsManager().Close();
}

void AdOverlay::Refresh() {
  KLManager* root = KLManager::Instance();
  // A null pointer means no publisher root, an empty optional no ad; adShown rules out both before
  // the double dereference below.
  const std::optional<AdOnScreen>* ad = root ? &root->adsManager().adOnScreen() : nullptr;
  const bool adShown = ad && ad->has_value();
  const bool loading = root && !adShown && root->adsManager().IsLoadingOverlayVisible();
  if (gAd) gAd->SetActive(adShown);
  if (gLoading) gLoading->SetActive(loading);
  if (!adShown) return;
  const AdOnScreen& shown = **ad;
  if (bClose) bClose->gameObject().SetActive(shown.canClose());
  if (!tCountdown) return;
  if (shown.countdownSeconds > 0.0f) {
    // Rounded up, so 1.2 seconds reads 2 and the label never counts down to 0.
    const int seconds = static_cast<int>(std::ceil(shown.countdownSeconds));
    const std::string& prefix = shown.kind == AdKind::Rewarded ? rewardCountdownPrefix : closeCountdownPrefix;
    tCountdown->SetText(prefix + std::to_string(seconds));
  } else {
    tCountdown->SetText(shown.rewardEarned ? rewardEarnedText : std::string());
  }
}

}  // namespace menagerie
