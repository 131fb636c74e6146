/*
 * Searches abSamples for an exact, case-sensitive match. The error line is built on a miss alone,
 * and an empty list is spelled out as "none" so the message still reads as a sentence.
 */
#include "AbSampleChoice.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "publisher/PublisherConfig.hpp"

namespace menagerie {

bool IsListedAbSample(const PublisherConfig& config, const std::filesystem::path& file, std::string_view name) {
  const auto& samples = config.abSamples;
  if (std::find(samples.begin(), samples.end(), name) != samples.end()) return true;
  engine::Debug::LogError("menagerie: --ab-sample \"{}\" is not a sample of {} (abSamples); the samples are: {}",
                          name, file.string(),
                          samples.empty() ? std::string("none") : fmt::format("{}", fmt::join(samples, ", ")));
  return false;
}

}  // namespace menagerie
