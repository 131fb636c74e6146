/*
 * Runs one ad request at a time from acceptance to its continuation. Accept pauses the music and
 * stores the request, PutOnScreen freezes game time at once or when Tick has used up the delay,
 * and Tick then runs the countdown. Close leads to Finish, which restores time and music and calls
 * the continuation. A stored request is what makes the manager busy, and it stays stored while its
 * ad is on screen.
 */
#include "publisher/AdsManager.hpp"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSystem.hpp"
#include "engine/time/Time.hpp"
#include "publisher/PublisherConfig.hpp"

namespace menagerie {

void AdsManager::Initialise() {
  Abandon();
  firstRequestSeen_ = false;
  interstitialTimer_ = config_.interstitialIntervalSeconds;
}

void AdsManager::Abandon() {
  RestoreTimeAndMusic();
  request_.reset();
  onScreen_.reset();
  loadingOverlay_ = false;
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
  const bool first = !firstRequestSeen_;
  // Set before the other checks, so a first request uses up its free pass even when it would have
  // been refused anyway.
  firstRequestSeen_ = true;
  const bool refused = first || !config_.interstitialEnabled || !config_.interstitialLoaded ||
                       (interstitialTimer_ > 0.0f && !force) || busy();
  if (refused) {
    if (action) action();
    return false;
  }
  Request request;
  request.interstitialAction = std::move(action);
  request.delaySeconds = delai;
  Accept(std::move(request), delai >= 0.0f);
  return true;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  if (!config_.rewardedEnabled || !config_.rewardedLoaded || busy()) {
    if (action) action(false);
    return false;
  }
  Request request;
  request.kind = AdKind::Rewarded;
  request.rewardedAction = std::move(action);
  Accept(std::move(request), false);
  return true;
}

void AdsManager::Accept(Request request, bool loadingOverlay) {
  auto& audio = engine::AudioSystem::Instance();
  pausedMusic_ = audio.IsMusicPlaying();
  if (pausedMusic_) audio.PauseMusic();
  loadingOverlay_ = loadingOverlay;
  request_ = std::move(request);
  if (request_->delaySeconds <= 0.0f) PutOnScreen();
}

void AdsManager::PutOnScreen() {
  // The scale is saved because the game may already run at something other than 1, and closing the
  // ad must give back that value.
  timeScaleBeforeAd_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  onScreen_ = AdOnScreen{request_->kind, config_.adCountdownSeconds, false};
  ++adsShown_;
}

void AdsManager::Tick(float scaledSeconds, float unscaledSeconds) {
  interstitialTimer_ = std::max(0.0f, interstitialTimer_ - scaledSeconds);
  if (request_ && !onScreen_) {
    // With a delay of 0.5 and frames of 0.2 seconds, the remainder goes 0.3, 0.1, -0.1, and the ad
    // appears on the third tick.
    request_->delaySeconds -= unscaledSeconds;
    if (request_->delaySeconds <= 0.0f) PutOnScreen();
    return;  // a countdown starts with the frame after the ad appears
  }
  if (!onScreen_ || onScreen_->countdownSeconds <= 0.0f) return;
  onScreen_->countdownSeconds = std::max(0.0f, onScreen_->countdownSeconds - unscaledSeconds);
  if (onScreen_->countdownSeconds > 0.0f) return;
  if (onScreen_->kind == AdKind::Rewarded) onScreen_->rewardEarned = true;
  if (config_.closeWhenCountdownEnds) Close();
}

bool AdsManager::Close() {
  if (!onScreen_ || !onScreen_->canClose()) return false;
  Finish();
  return true;
}

void AdsManager::Finish() {
  const bool earned = onScreen_->rewardEarned;
  // The request is moved out and the state cleared before the continuation runs, so the callback
  // finds the manager idle and can ask for another ad.
  Request request = std::move(*request_);
  RestoreTimeAndMusic();
  request_.reset();
  onScreen_.reset();
  loadingOverlay_ = false;
  if (request.kind == AdKind::Interstitial) {
    interstitialTimer_ = config_.interstitialIntervalSeconds;
    if (request.interstitialAction) request.interstitialAction();
  } else if (request.rewardedAction) {
    request.rewardedAction(earned);
  }
}

void AdsManager::RestoreTimeAndMusic() {
  // Only an ad on screen has changed the time scale; a request still in its delay has not. Callers
  // must therefore run this before they reset onScreen_.
  if (onScreen_) engine::Time::SetTimeScale(timeScaleBeforeAd_);
  if (pausedMusic_) engine::AudioSystem::Instance().ResumeMusic();
  pausedMusic_ = false;
}

}  // namespace menagerie
