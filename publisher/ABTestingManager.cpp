/*
 * Assigns the player one test sample, drawn at random on first use and kept in the preference
 * store for later runs. A stored name wins over the configured list.
 */
#include "publisher/ABTestingManager.hpp"

#include "engine/core/Random.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "publisher/PublisherConfig.hpp"

namespace menagerie {

const std::string& ABTestingManager::sample() {
  if (loaded_) return sample_;
  loaded_ = true;
  auto& store = engine::PreferenceStore::Current();
  if (store.HasKey(SAMPLE_KEY)) {
    sample_ = store.GetString(SAMPLE_KEY);
    return sample_;
  }
  const auto& samples = config_.abSamples;
  // With no samples configured the name stays empty and nothing is stored, so a later run can
  // still draw.
  if (samples.empty()) return sample_;
  sample_ = samples[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(samples.size())))];
  store.SetString(SAMPLE_KEY, sample_);
  return sample_;
}

bool ABTestingManager::IsPlayerSample(std::string_view name) {
  if (auto it = answers_.find(name); it != answers_.end()) return it->second;
  const bool answer = sample() == name;
  answers_.emplace(std::string(name), answer);
  return answer;
}

void ABTestingManager::SetSample(std::string_view name) {
  sample_ = std::string(name);
  loaded_ = true;
  // Cached answers belong to the previous sample and would otherwise keep being returned.
  answers_.clear();
  engine::PreferenceStore::Current().SetString(SAMPLE_KEY, sample_);
}

}  // namespace menagerie
