// A scene catalogue's bytes: read as names or refused with a message, never anything else.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.hpp"
#include "data/SceneCatalogue.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = fuzz_support::WorkFolder();
  fuzz_support::WriteBytes(folder / "catalogue.json", data, size);
  std::vector<std::string> names;
  std::string error;
  const bool read = engine::ReadSceneCatalogue(folder, names, error);
  if (read == !error.empty()) __builtin_trap();
  if (read && names.empty()) __builtin_trap();
  return 0;
}
