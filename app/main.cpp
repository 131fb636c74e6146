#include "Options.hpp"
#include "SourceFolder.hpp"

#include "engine/app/AppRunner.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "ui/UiGameComponents.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace {

constexpr int kStartFailedExitCode = 1;

std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::absolute(argv0, error) : path;
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The start scene must exist before anything loads: a typo in --scene is a usage error.
bool StartScene(const std::optional<std::string>& scene, int& exitCode) {
  if (!scene) {
    if (engine::SceneManager::LoadScene(0)) return true;
    exitCode = kStartFailedExitCode;
    return false;
  }
  const auto names = engine::SceneManager::sceneNamesInBuildSettings();
  if (names.empty()) {
    exitCode = kStartFailedExitCode;
    return false;
  }
  if (std::find(names.begin(), names.end(), *scene) == names.end()) {
    engine::Debug::LogError("menagerie: no scene \"{}\" in {}; the scenes are: {}", *scene,
                            (engine::SceneManager::root() / "catalogue.json").string(),
                            fmt::join(names, ", "));
    exitCode = menagerie::kUsageExitCode;
    return false;
  }
  if (engine::SceneManager::LoadScene(*scene)) return true;
  exitCode = kStartFailedExitCode;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const menagerie::ParsedOptions parsed = menagerie::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  const menagerie::Options& options = *parsed.options;

  const auto source = menagerie::FindSourceFolder(ExecutablePath(argv[0]));
  if (!source) {
    engine::Debug::LogError("menagerie: no game data: neither Src/ next to the executable nor {} "
                            "holds Scenes/catalogue.json", MENAGERIE_SRC_DIR);
    return kStartFailedExitCode;
  }
  menagerie::RegisterUiGameComponents();
  engine::SceneManager::SetRoot(*source / "Scenes");
  engine::Resources::SetRoot(*source / "Resources");
  if (options.dataDir) engine::PreferenceStore::SetDataDirectory(*options.dataDir);

  const std::uint64_t seed = options.seed.value_or(ClockSeed());
  engine::Random::InitState(seed);
  engine::Debug::Log("menagerie: seed {}, data in {}", seed,
                     engine::PreferenceStore::DataDirectory().string());

  engine::RunSettings settings;
  settings.title = "Menagerie";
  settings.headless = options.headless;
  settings.windowSize = options.window;
  settings.seconds = options.seconds;
  settings.speed = options.speed;
  settings.screenshot = options.screenshot;

  engine::AppRunner runner;
  if (!runner.Start(settings)) return kStartFailedExitCode;
  int exitCode = 0;
  if (!StartScene(options.scene, exitCode)) return exitCode;

  const bool ran = runner.Run();
  if (runner.errorCount() > 0)
    engine::Debug::LogWarning("menagerie: {} error lines were logged during the run", runner.errorCount());
  return ran ? 0 : kStartFailedExitCode;
}
