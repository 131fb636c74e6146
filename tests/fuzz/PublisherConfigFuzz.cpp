// The publisher configuration's bytes: whatever is read, every value the services use stays
// within what they can work with.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.hpp"
#include "publisher/PublisherConfig.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz_support::WorkFolder() / "publisher.json";
  fuzz_support::WriteBytes(file, data, size);
  const menagerie::PublisherConfig config = menagerie::PublisherConfig::Load(file);
  for (float seconds : {config.interstitialIntervalSeconds, config.adCountdownSeconds})
    if (!std::isfinite(seconds) || seconds < 0.0f) __builtin_trap();
  for (const auto& name : config.abSamples)
    if (name.empty()) __builtin_trap();
  return 0;
}
