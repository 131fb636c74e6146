#pragma once
#include <functional>
#include <optional>

namespace menagerie {

struct PublisherConfig;

enum class AdKind { Interstitial, Rewarded };

/// The full-screen house ad on screen, as the overlay draws it: a countdown in real seconds, then
/// a close button. A rewarded ad pays when its countdown ends; closing it earlier forfeits that.
struct AdOnScreen {
  AdKind kind = AdKind::Interstitial;
  float countdownSeconds = 0.0f;
  bool rewardEarned = false;
  /// An interstitial offers its close button once the countdown is over; a rewarded ad at once.
  bool canClose() const { return kind == AdKind::Rewarded || countdownSeconds <= 0.0f; }
};

/// Interstitial and rewarded house ads. While one is on screen the time scale is 0 and the music
/// paused; the caller's continuation runs exactly once, when the ad closes, or at once when no ad
/// is shown. The publisher root ticks it every frame.
class AdsManager {
public:
  /// `config` must outlive the manager.
  explicit AdsManager(const PublisherConfig& config) : config_(config) {}
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  /// Starts the interval timer at the configured interval; the next interstitial request is the
  /// run's first again. Abandons an ad in progress.
  void Initialise();
  /// Takes an ad in progress off the screen, giving back the time scale and the music, without
  /// running its continuation: the flow that asked for it is being torn down.
  void Abandon();

  /// Refused (`action` at once, false) for the run's first request, when interstitials are
  /// disabled or not loaded, while the interval timer runs (unless `force`), or while another ad
  /// is in progress. Accepted (true): the ad shows after `delai` real seconds when positive, else
  /// at once, with a loading overlay when `delai` >= 0; `action` runs when it closes.
  bool ShowInterstitial(std::function<void()> action, float delai = -1.0f, bool force = false);
  /// Without a rewarded ad ready (disabled, not loaded, or another ad in progress) `action(false)`
  /// runs at once and the result is false. Otherwise the ad shows (true) and `action` gets, when
  /// it closes, whether the reward was earned.
  bool ShowRewarded(std::function<void(bool)> action);

  bool IsInterstitialOrRewardedVisible() const { return onScreen_.has_value(); }
  bool IsLoadingOverlayVisible() const { return loadingOverlay_; }
  /// The ad the overlay should draw, or nothing.
  const std::optional<AdOnScreen>& adOnScreen() const { return onScreen_; }
  /// The close button: closes the ad on screen when it offers closing; false otherwise.
  bool Close();

  /// One frame: the interval timer runs on game seconds, delays and countdowns on real seconds.
  void Tick(float scaledSeconds, float unscaledSeconds);
  /// Game seconds before the next interstitial may show.
  float interstitialTimer() const { return interstitialTimer_; }
  /// Ads of either kind put on screen since start.
  int adsShown() const { return adsShown_; }

private:
  struct Request {
    AdKind kind = AdKind::Interstitial;
    std::function<void()> interstitialAction;
    std::function<void(bool)> rewardedAction;
    float delaySeconds = 0.0f;
  };

  bool busy() const { return request_.has_value(); }
  void Accept(Request request, bool loadingOverlay);
  void PutOnScreen();
  void Finish();
  void RestoreTimeAndMusic();

  const PublisherConfig& config_;
  float interstitialTimer_ = 0.0f;
  bool firstRequestSeen_ = false;
  std::optional<Request> request_;
  std::optional<AdOnScreen> onScreen_;
  bool loadingOverlay_ = false;
  bool pausedMusic_ = false;
  float timeScaleBeforeAd_ = 1.0f;
  int adsShown_ = 0;
};

}  // namespace menagerie
