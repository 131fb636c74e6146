// A scene file's text loaded as the game's only scene and played for a few frames, every component
// type registered: values the loader accepts must not crash the components that wake up with them
// (Awake, OnEnable, Start, the first Updates), whatever they count, index or divide by.
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "FuzzSupport.hpp"
#include "GameSetup.hpp"
#include "engine/app/Application.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace {

// Enough for every Start and a few Updates, routines and tweens to run.
constexpr int kFrames = 8;
constexpr float kFrameSeconds = 1.0f / 60.0f;

std::filesystem::path SavesFolder() { return fuzz_support::WorkFolder() / "data"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::SetUpGameScenes();
  const auto scenes = fuzz_support::WorkFolder() / "scenes";
  std::filesystem::create_directories(scenes);
  const std::string catalogue = R"({"scenes": ["Fuzz"]})";
  fuzz_support::WriteBytes(scenes / "catalogue.json", reinterpret_cast<const std::uint8_t*>(catalogue.data()),
                           catalogue.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteBytes(fuzz_support::WorkFolder() / "scenes" / "Fuzz.json", data, size);
  // Each input starts on an empty save, so what one run saved cannot steer the next.
  std::error_code ignored;
  std::filesystem::remove_all(SavesFolder(), ignored);
  engine::PreferenceStore::SetDataDirectory(SavesFolder());
  engine::Application::Reset();
  // The scenes folder belongs to the engine's data module, which a reset starts afresh.
  engine::SceneManager::SetRoot(fuzz_support::WorkFolder() / "scenes");
  if (engine::SceneManager::LoadScene("Fuzz")) engine::Application::Advance(kFrames * kFrameSeconds, kFrameSeconds);
  engine::Application::Reset();
  engine::PreferenceStore::CloseCurrent();
  return 0;
}
