#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "publisher/ABTestingManager.hpp"
#include "publisher/AdsManager.hpp"
#include "publisher/AnalyticsManager.hpp"
#include "publisher/NoInternetManager.hpp"
#include "publisher/PublisherConfig.hpp"
#include "publisher/SettingManager.hpp"
#include "publisher/SoundManager.hpp"
#include "publisher/VibrationManager.hpp"

namespace menagerie {

/// The publisher services root: one object for the whole run, kept across scene loads, through
/// which the game reaches ads, analytics, sounds, haptics, A/B samples and settings. A second
/// KLManager destroys its own object on creation.
class KLManager : public engine::Behaviour {
public:
  static constexpr const char* LAUNCH_COUNT_KEY = "KL_PLAYER_LAUNCH_COUNT";
  static constexpr const char* GAME_COUNT_KEY = "KL_PLAYER_GAME_COUNT";

  /// The live root, or null when none has been created (or it was destroyed).
  static KLManager* Instance();

  /// Path of the configuration read at creation, inside the game data folder (engine::DataFolder);
  /// empty keeps the defaults.
  std::string configFile = PublisherConfig::kDefaultPath;
  /// Templates of the screens the services draw, instantiated under this object the first time
  /// their model needs them (an ad or the loading screen, the settings popup, the no-connection
  /// screen); empty ones are never drawn.
  engine::Ref<engine::GameObject> adOverlay;
  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::GameObject> noInternetOverlay;
  static void Fields(engine::FieldList& f);

  /// Replaces the configuration (tests, or a reload) and starts the ads afresh.
  void Configure(const PublisherConfig& config);
  const PublisherConfig& config() const { return config_; }

  AdsManager& adsManager() { return ads_; }
  SoundManager& soundManager() { return sound_; }
  VibrationManager& vibrationManager() { return vibration_; }
  ABTestingManager& abTestingManager() { return abTesting_; }
  SettingManager& settingManager() { return settings_; }
  NoInternetManager& noInternetManager() { return noInternet_; }
  AnalyticsManager& analyticsManager() { return analytics_; }

  /// True when this is the installation's first launch (the stored launch count is 1).
  bool IsFirstTimeAppLaunched() const;
  /// True for the first caller only, on the installation's first launch: the tutorial is cleared
  /// by the first game controller of a fresh install, not again by each map entered in that run.
  bool TakeFirstLaunch();
  int launchCount() const;
  int gameCount() const;
  /// Level-start event, unless a level is open already; counts one more game played.
  void OnGameStarted(int level);
  /// Level-end event for the open level; ignored when none is open.
  void OnGameFinished(bool levelComplete, int score);
  bool isLevelOpen() const { return levelOpen_; }

  void Awake() override;
  void Update() override;
  /// Summons the screens the models need after this frame's requests.
  void LateUpdate() override;
  void OnDestroy() override;

  /// The file configFile names, or nothing (with an error logged) when it names no file inside
  /// the game data folder. A dormant template can tell where its configuration comes from.
  std::optional<std::filesystem::path> ConfigPath() const;
  /// The configuration configFile names; the defaults when it is empty or refused.
  PublisherConfig LoadConfig() const;

private:
  static engine::Ref<KLManager>& instanceRef();
  /// Makes `instance` from `source` under this object unless it exists already.
  void Summon(const engine::Ref<engine::GameObject>& source, engine::Ref<engine::GameObject>& instance);

  PublisherConfig config_;
  SettingManager settings_;
  AdsManager ads_{config_};
  SoundManager sound_{config_, settings_};
  VibrationManager vibration_{config_, settings_};
  ABTestingManager abTesting_{config_};
  NoInternetManager noInternet_;
  AnalyticsManager analytics_;
  bool levelOpen_ = false;
  bool firstLaunchTaken_ = false;
  int openLevel_ = 0;
  double levelStartSeconds_ = 0.0;
  engine::Ref<engine::GameObject> adOverlay_;
  engine::Ref<engine::GameObject> settingsPanel_;
  engine::Ref<engine::GameObject> noInternetOverlay_;
};

/// What a step of play that earns an interstitial does: offers one through `publisher` and goes on
/// with `action` when it closes (or is refused); at once where there is no publisher.
void AfterInterstitial(KLManager* publisher, std::function<void()> action);

}  // namespace menagerie
