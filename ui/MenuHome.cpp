/*
 * Sends the play click through GameLink's interstitial step to the Playing state, opens the
 * publisher's settings panel, and polls its no-internet manager from LateUpdate.
 */
#include "ui/MenuHome.hpp"

#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "ui/GameLink.hpp"

namespace menagerie {

void MenuHome::Fields(engine::FieldList& f) {
  AMenu::Fields(f);
  f("bPlay", &MenuHome::bPlay, engine::kRequired)("bSetting", &MenuHome::bSetting);
}

void MenuHome::Start() {
  if (bPlay) bPlay->onClick.runtime.AddListener(this, &MenuHome::OnClickPlay);
  if (bSetting) bSetting->onClick.runtime.AddListener(this, &MenuHome::OnClickSetting);
}

void MenuHome::LateUpdate() {
  KLManager* facade = klManager();
  // No poll is made while an interstitial or rewarded ad is visible; polling resumes on the first
  // LateUpdate after it has gone.
  if (!facade || facade->adsManager().IsInterstitialOrRewardedVisible()) return;
  // Unscaled time keeps the poll's clock independent of any slowing or stopping of game time.
  facade->noInternetManager().Poll(engine::Time::unscaledTime());
}

void MenuHome::OnClickPlay() { GameLink::LeaveScreenFor(klManager(), Game::States::Playing); }

void MenuHome::OnClickSetting() {
  if (KLManager* facade = klManager()) facade->settingManager().Show();
}

}  // namespace menagerie
