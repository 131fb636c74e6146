/*
 * Builds the publisher settings from a JSON file laid over the built-in defaults. Load starts from
 * a default config, and a reader replaces one setting at a time when its key is present and valid.
 * A bad value is logged and costs only that setting, while an unreadable file or a top level that
 * is not an object leaves all the defaults.
 */
#include "publisher/PublisherConfig.hpp"

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/Debug.hpp"
#include "engine/data/DataFolder.hpp"
#include "engine/data/JsonFile.hpp"
#include "engine/scene/FieldTraits.hpp"

namespace menagerie {
namespace {

// Reads typed settings out of one JSON object. It keeps references to the path and the object, so
// both must outlive it. A missing key is silent and leaves the target as it was.
class ConfigReader {
public:
  ConfigReader(const std::filesystem::path& file, const nlohmann::json& root) : file_(file), root_(root) {}

  void Bool(const char* key, bool& out) {
    if (const auto* v = Find(key)) {
      // The type is strict: 1 or "true" is reported and the earlier value stays.
      if (v->is_boolean()) out = v->get<bool>();
      else Fail(key, "a boolean");
    }
  }
  // Bounded so that no countdown can become infinite (1e300 as a float) and strand an ad on
  // screen; a day is far beyond any interval the publisher asks for.
  void Seconds(const char* key, float& out) {
    if (const auto* v = Find(key)) {
      constexpr engine::FieldRange<float> kSeconds{0.0f, PublisherConfig::kMaxSeconds};
      if (const auto seconds = engine::detail::ReadNumber(*v, kSeconds)) out = *seconds;
      else Fail(key, ("a number of seconds from 0 to " + fmt::format("{}", PublisherConfig::kMaxSeconds)).c_str());
    }
  }
  void Names(const char* key, std::vector<std::string>& out) {
    const auto* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "an array of non-empty names");
    // Collected in a local list first, so one bad entry rejects the whole setting instead of
    // leaving half of it: ["A", ""] keeps the default. An empty array is valid and clears the
    // list.
    std::vector<std::string> names;
    for (const auto& item : *v) {
      if (!item.is_string() || item.get<std::string>().empty()) return Fail(key, "an array of non-empty names");
      names.push_back(item.get<std::string>());
    }
    out = std::move(names);
  }
  void NameMap(const char* key, std::map<std::string, std::string, std::less<>>& out) {
    const auto* v = Find(key);
    if (!v) return;
    const char* expected = "an object of effect names to non-empty clip names";
    if (!v->is_object()) return Fail(key, expected);
    // As in Names, the target is replaced only after every entry has passed.
    std::map<std::string, std::string, std::less<>> names;
    for (const auto& [name, clip] : v->items()) {
      if (!clip.is_string() || clip.get<std::string>().empty()) return Fail(key, expected);
      names[name] = clip.get<std::string>();
    }
    out = std::move(names);
  }
  void RefuseUnknownKeys(const std::set<std::string>& known) {
    // Unknown keys are only logged, which brings a misspelt setting to light; the settings already
    // read stay in force.
    for (const auto& [key, value] : root_.items())
      if (!known.contains(key)) Fail(key.c_str(), "no such key (a known publisher setting)");
  }

private:
  const nlohmann::json* Find(const char* key) const {
    auto it = root_.find(key);
    return it == root_.end() ? nullptr : &*it;
  }
  void Fail(const char* key, const char* expected) {
    engine::Debug::LogError("{}: /{}: expected {}", file_.string(), key, expected);
  }

  const std::filesystem::path& file_;
  const nlohmann::json& root_;
};

}  // namespace

std::filesystem::path PublisherConfig::DefaultFile() { return engine::DataFolder::root() / kDefaultPath; }

std::string_view PublisherConfig::ClipFor(std::string_view song) const {
  const auto it = effectClips.find(song);
  // A name without a mapping stands for itself. The result is a view into either the caller's text
  // or effectClips, so it must not be kept beyond the life of that text or a change of the
  // configuration.
  return it == effectClips.end() ? song : std::string_view(it->second);
}

PublisherConfig PublisherConfig::Load(const std::filesystem::path& file) {
  PublisherConfig config;
  nlohmann::json root;
  std::string why;
  if (!engine::ReadJsonFile(file, root, why)) {
    engine::Debug::LogError("{}: {}; the publisher services keep their defaults", file.string(), why);
    return config;
  }
  if (!root.is_object()) {
    engine::Debug::LogError("{}: at the top level: expected a JSON object of publisher settings; the defaults stay",
                            file.string());
    return config;
  }
  ConfigReader read(file, root);
  read.Bool("interstitialEnabled", config.interstitialEnabled);
  read.Bool("interstitialLoaded", config.interstitialLoaded);
  read.Seconds("interstitialIntervalSeconds", config.interstitialIntervalSeconds);
  read.Bool("rewardedEnabled", config.rewardedEnabled);
  read.Bool("rewardedLoaded", config.rewardedLoaded);
  read.Seconds("adCountdownSeconds", config.adCountdownSeconds);
  read.Bool("closeWhenCountdownEnds", config.closeWhenCountdownEnds);
  read.Bool("soundEffectsEnabled", config.soundEffectsEnabled);
  read.Bool("vibrationEnabled", config.vibrationEnabled);
  read.Names("abSamples", config.abSamples);
  read.NameMap("effectClips", config.effectClips);
  // This list repeats the keys read above. A new setting belongs in both places, otherwise its
  // value is applied and yet logged as an unknown key.
  read.RefuseUnknownKeys({"interstitialEnabled", "interstitialLoaded", "interstitialIntervalSeconds",
                          "rewardedEnabled", "rewardedLoaded", "adCountdownSeconds",
                          "closeWhenCountdownEnds", "soundEffectsEnabled", "vibrationEnabled",
                          "abSamples", "effectClips"});
  return config;
}

}  // namespace menagerie
