// A save file's bytes opened through the preference store: a database that cannot be used is
// moved aside and a fresh store starts; one that can is read and written without harm, and what
// was written while the store said it was on disk reads back in the next opening.
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "FuzzSupport.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace {

constexpr int kLaunches = 7;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto folder = fuzz_support::WorkFolder() / "data";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  fuzz_support::WriteBytes(folder / engine::PreferenceStore::kFileName, data, size);
  bool persistent = false;
  {
    engine::PreferenceStore store(folder);
    (void)store.GetInt("CURRENCY1", 40);
    (void)store.GetFloat("VOLUME", 1.0f);
    (void)store.GetString("AB_SAMPLE");
    store.SetInt("LAUNCH_COUNT", kLaunches);
    store.SetString("AB_SAMPLE", "Control");
    if (store.GetInt("LAUNCH_COUNT") != kLaunches || store.GetString("AB_SAMPLE") != "Control") __builtin_trap();
    persistent = store.IsPersistent();
  }
  engine::PreferenceStore again(folder);
  if (persistent && (again.GetInt("LAUNCH_COUNT") != kLaunches || again.GetString("AB_SAMPLE") != "Control"))
    __builtin_trap();
  return 0;
}
