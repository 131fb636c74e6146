#include "AbSampleChoice.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {

bool ChooseAbSample(KLManager& publisher, std::string_view name) {
  const auto& samples = publisher.config().abSamples;
  if (std::find(samples.begin(), samples.end(), name) == samples.end()) {
    engine::Debug::LogError("menagerie: --ab-sample \"{}\" is not a sample of {} (abSamples); the samples are: {}",
                            name, PublisherConfig::DefaultFile().string(),
                            samples.empty() ? std::string("none") : fmt::format("{}", fmt::join(samples, ", ")));
    return false;
  }
  publisher.abTestingManager().SetSample(name);
  return true;
}

}  // namespace menagerie
