#include "AutoPlayer.hpp"

#include <glm/geometric.hpp>

#include "SceneLookup.hpp"
#include "core/Game.hpp"
#include "engine/ui/Button.hpp"
#include "player/JeepController.hpp"
#include "player/Player.hpp"
#include "publisher/AdOverlay.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/KLManager.hpp"
#include "ui/MenuGame.hpp"
#include "ui/MenuHome.hpp"
#include "ui/UILevelUpPopUp.hpp"
#include "world/MapTransi.hpp"

namespace menagerie {

using scene_lookup::First;

void AutoPlayer::operator()(float frameSeconds) {
  steer_.Tick(frameSeconds);
  if (finger_.Update(frameSeconds)) return;
  if (KLManager* publisher = KLManager::Instance()) {
    AdsManager& ads = publisher->adsManager();
    if (ads.IsInterstitialOrRewardedVisible()) {
      steer_.Release();
      // Through the ad screen's close button once it shows, as a person would; a publisher
      // root without its screens is closed directly.
      const AdOverlay* overlay = publisher->GetComponentInChildren<AdOverlay>(true);
      if (overlay && overlay->bClose) {
        if (overlay->bClose->gameObject().activeInHierarchy()) finger_.Tap(*overlay->bClose);
      } else if (ads.adOnScreen()->canClose()) {
        ads.Close();
      }
      return;
    }
  }
  clock_ += frameSeconds;
  frameSeconds_ = frameSeconds;
  if (First<MapTransi>()) {
    PlayHub();
    return;
  }
  Game* game = First<Game>();
  Player* keeper = First<Player>();
  if (!game || !keeper) {
    steer_.Release();
    return;
  }
  PlayMap(*game, *keeper);
}

void AutoPlayer::PlayMap(Game& game, Player& keeper) {
  if (game.state() != Game::States::Playing) {
    steer_.Release();
    if (game.state() == Game::States::Home)
      if (auto* home = First<MenuHome>(); home && home->bPlay) finger_.Tap(*home->bPlay);
    return;
  }
  goPressedAt_.reset();
  MenuGame* hud = First<MenuGame>();
  if (stepOutTo_) {
    // A step out that leads nowhere (into a desk, or into a jeep's entry) is given up soon.
    if (steer_.Toward(keeper.transform().position(), *stepOutTo_, 0.5f) || clock_ - stepOutAt_ > kStepOutSeconds)
      stepOutTo_.reset();
    return;
  }
  // A level-up popup covers the HUD until its continue button is pressed.
  for (UILevelUpPopUp* popup : scene_lookup::All<UILevelUpPopUp>())
    if (popup->btnContinue) {
      steer_.Release();
      finger_.Tap(*popup->btnContinue);
      return;
    }
  // A ride under way goes on until the jeep is parked, and so does one the keeper walked into;
  // on foot the errands come in this order.
  const bool riding = keeper.jeepController && keeper.jeepController->playerIsInJeep;
  if ((ride_ != Ride::None || riding) && RideJeep(keeper, hud)) return;
  if (CashIn(keeper, hud) || Serve(keeper, hud)) return;
  if (BuyZone(game, keeper, hud) || BuyUpgrades(game, keeper)) return;
  if (HeadForHub(game, keeper) || RideJeep(keeper, hud)) return;
  if (PenOrCatch(keeper, hud)) return;
  steer_.Release();
}

void AutoPlayer::StepOutIfIgnored(glm::vec3 at, glm::vec3 spot) {
  ignoredFor_ += frameSeconds_;
  if (ignoredFor_ < kIgnoredSeconds) return;
  ignoredFor_ = 0.0f;
  StepOut(at, spot, kStepOutDistance);
}

void AutoPlayer::StepOut(glm::vec3 at, glm::vec3 spot, float distance) {
  glm::vec3 away = at - spot;
  away.y = 0.0f;
  if (glm::length(away) < 1e-3f) away = {1.0f, 0.0f, 0.0f};
  stepOutTo_ = spot + glm::normalize(away) * distance;
  stepOutAt_ = clock_;
}

}  // namespace menagerie
