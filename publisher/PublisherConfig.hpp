#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace menagerie {

/// What the publisher services are allowed to do, read from Src/Config/publisher.json. Missing
/// keys keep the values below; seconds are real seconds unless said otherwise.
struct PublisherConfig {
  bool interstitialEnabled = true;
  bool interstitialLoaded = true;
  /// Game seconds between the close of one interstitial and the next one allowed.
  float interstitialIntervalSeconds = 20.0f;
  bool rewardedEnabled = true;
  bool rewardedLoaded = true;
  /// How long a house ad counts down before it may be closed (and a rewarded one pays).
  float adCountdownSeconds = 5.0f;
  /// Closes an ad by itself when its countdown ends; for runs where no one presses close.
  bool closeWhenCountdownEnds = false;
  bool soundEffectsEnabled = true;
  bool vibrationEnabled = true;
  /// The clip each effect name of the game plays; a name not listed plays the clip of that name.
  std::map<std::string, std::string, std::less<>> effectClips{
      {"Win", "WinJingle"},   {"Lose", "LoseSting"},     {"Catch", "Swish"},    {"Cash", "CashRegister"},
      {"LevelUp", "Fanfare"}, {"Unlock", "Sparkle"},     {"JeepStart", "EngineRev"}, {"JeepHorn", "Horn"},
      {"Press", "Click"}};
  /// The A/B samples a new installation is drawn into, uniformly.
  std::vector<std::string> abSamples{"Control", "ReduceOfThreeEnclosurePerZone"};

  /// The clip name behind the effect `song`.
  std::string_view ClipFor(std::string_view song) const;

  /// Where the configuration lives in the game data folder.
  static constexpr const char* kDefaultPath = "Config/publisher.json";
  /// Longest interval or countdown a file may set: a day.
  static constexpr float kMaxSeconds = 86400.0f;

  /// Reads `file`. A missing or refused file (see engine::ReadJsonFile), or a key of the wrong
  /// kind or range, logs one error naming the file and the key and keeps the defaults for what
  /// could not be read.
  static PublisherConfig Load(const std::filesystem::path& file);
  /// kDefaultPath in the game data folder found at run time (engine::DataFolder).
  static std::filesystem::path DefaultFile();
};

}  // namespace menagerie
