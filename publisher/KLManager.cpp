/*
 * Keeps one publisher root for the run and drives its services from the engine's callbacks. Awake
 * claims the shared static reference, loads the configuration and counts the launch; Update feeds
 * frame time to the ads and the frame-rate measure, LateUpdate creates the screens the models ask
 * for, and OnDestroy lets the reference go. A level's start and end pair up through one open-level
 * flag.
 */
#include "publisher/KLManager.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "engine/core/Debug.hpp"
#include "engine/data/DataFolder.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace menagerie {
namespace {

// A missing key reads as 0, so the first call stores 1; at the largest int the count stays put, as
// one more would overflow.
void AddOne(const char* key) {
  auto& store = engine::PreferenceStore::Current();
  const int count = store.GetInt(key, 0);
  if (count < std::numeric_limits<int>::max()) store.SetInt(key, count + 1);
}

}  // namespace

engine::Ref<KLManager>& KLManager::instanceRef() {
  static engine::Ref<KLManager> instance;
  return instance;
}

KLManager* KLManager::Instance() { return instanceRef().get(); }

void KLManager::Fields(engine::FieldList& f) {
  engine::Behaviour::Fields(f);
  f("configFile", &KLManager::configFile)("adOverlay", &KLManager::adOverlay, engine::kRequired)(
      "settingsPanel", &KLManager::settingsPanel)("noInternetOverlay", &KLManager::noInternetOverlay);
}

void KLManager::Awake() {
  if (KLManager* other = Instance(); other && other != this) {
    // Every scene carries the root so it also runs on its own; the one kept across loads wins.
    engine::Debug::Log("KLManager: the publisher root on \"{}\" gives way to \"{}\", kept across scene loads",
                       gameObject().name(), other->gameObject().name());
    engine::Destroy(gameObject());
    // Leaving here keeps a duplicate root from counting a second launch or loading the
    // configuration again.
    return;
  }
  instanceRef() = this;
  if (!transform().parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
  else engine::Debug::LogWarning("KLManager: \"{}\" is not a root object and will not survive scene loads",
                                 gameObject().name());
  Configure(LoadConfig());
  AddOne(LAUNCH_COUNT_KEY);
  settings_.ApplyMusic();
}

std::optional<std::filesystem::path> KLManager::ConfigPath() const {
  std::string error;
  const std::filesystem::path file = engine::DataFolder::Resolve(configFile, error);
  if (file.empty())
    engine::Debug::LogError("KLManager \"{}\": configFile: {}; the defaults stay", gameObject().name(), error);
  return file.empty() ? std::nullopt : std::optional(file);
}

PublisherConfig KLManager::LoadConfig() const {
  if (configFile.empty()) return {};
  const auto file = ConfigPath();
  return file ? PublisherConfig::Load(*file) : PublisherConfig{};
}

void KLManager::Configure(const PublisherConfig& config) {
  // Overwritten in place because the ads, sound and vibration managers hold references to config_;
  // it must precede Initialise, which starts the interval timer from the new value.
  config_ = config;
  ads_.Initialise();
}

void KLManager::Update() {
  ads_.Tick(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
  analytics_.CountFrame(engine::Time::unscaledDeltaTime());
}

void KLManager::LateUpdate() {
  if (ads_.adOnScreen() || ads_.IsLoadingOverlayVisible()) Summon(adOverlay, adOverlay_);
  if (settings_.isShown()) Summon(settingsPanel, settingsPanel_);
  if (noInternet_.isOverlayShown()) Summon(noInternetOverlay, noInternetOverlay_);
}

void KLManager::Summon(const engine::Ref<engine::GameObject>& source, engine::Ref<engine::GameObject>& instance) {
  // A screen already made is kept and only switches itself on and off, so each template is
  // instantiated once.
  if (instance || !source) return;
  engine::GameObject& made = engine::Instantiate(*source, &transform());
  made.SetName(source->name());
  instance = &made;
}

void KLManager::OnDestroy() {
  // A duplicate giving way also ends up here and must not clear the surviving root's reference.
  if (Instance() != this) return;
  ads_.Abandon();
  instanceRef().Reset();
}

bool KLManager::IsFirstTimeAppLaunched() const { return launchCount() == 1; }
bool KLManager::TakeFirstLaunch() {
  // The stored count stays 1 for the whole first run, so the flag is what turns later callers
  // away.
  if (firstLaunchTaken_ || !IsFirstTimeAppLaunched()) return false;
  firstLaunchTaken_ = true;
  return true;
}
int KLManager::launchCount() const { return engine::PreferenceStore::Current().GetInt(LAUNCH_COUNT_KEY, 0); }
int KLManager::gameCount() const { return engine::PreferenceStore::Current().GetInt(GAME_COUNT_KEY, 0); }

void KLManager::OnGameStarted(int level) {
  if (levelOpen_) return;
  levelOpen_ = true;
  openLevel_ = level;
  levelStartSeconds_ = engine::Time::time();
  // Counted before the event is logged, so the first game ever started reports a gameCount of 1,
  // not 0.
  AddOne(GAME_COUNT_KEY);
  analytics_.LogEvent("level_start", {{"level", level}, {"gameCount", gameCount()}});
}

void KLManager::OnGameFinished(bool levelComplete, int score) {
  if (!levelOpen_) return;
  levelOpen_ = false;
  analytics_.LogEvent("level_end", {{"level", openLevel_},
                                    {"complete", levelComplete},
                                    {"score", score},
                                    {"levelSeconds", engine::Time::time() - levelStartSeconds_}});
}

void AfterInterstitial(KLManager* publisher, std::function<void()> action) {
  // The negative delay shows the ad at once without the loading overlay. With no publisher the
  // action is called directly, so it must not be empty.
  if (publisher) publisher->adsManager().ShowInterstitial(std::move(action), -1.0f, false);
  else action();
}

}  // namespace menagerie
