#include "Program.hpp"

#include <algorithm>
#include <chrono>

#include "AbSampleChoice.hpp"
#include "RunReport.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/scene/GameObject.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {
namespace {

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The publisher root lives for the whole run, so it comes before any scene: the A/B sample is
// set before a scene asks for it, and a scene that brings its own root keeps this one. Its
// template carries the ad, settings and no-connection screens; a data folder without it (a test
// game) still gets the services, unseen.
KLManager& CreatePublisherRoot() {
  constexpr const char* kTemplate = "Publisher/KLManager";
  if (!engine::Resources::Exists(kTemplate)) {
    engine::Debug::LogWarning("menagerie: no template {}: ads and settings run without their screens", kTemplate);
  } else if (const engine::GameObject* root = engine::Resources::Load(kTemplate)) {
    engine::GameObject& copy = engine::Instantiate(*root);
    if (KLManager* publisher = copy.GetComponent<KLManager>()) return *publisher;
    engine::Debug::LogError("menagerie: the template {} holds no KLManager; the services run unseen", kTemplate);
    engine::DestroyImmediate(copy);
  }
  return engine::GameObject::Create("KLManager").AddComponent<KLManager>();
}

}  // namespace

int Program::Start(const Options& options, const std::filesystem::path& source) {
  options_ = options;
  engine::SceneManager::SetRoot(source / "Scenes");
  engine::Resources::SetRoot(source / "Resources");
  if (options.dataDir) engine::PreferenceStore::SetDataDirectory(*options.dataDir);

  // A report that cannot be written would only be found out after the whole run.
  if (options.report) {
    if (const auto problem = ReportPathProblem(*options.report)) {
      engine::Debug::LogError("menagerie: --report {}: {}", options.report->string(), *problem);
      return kUsageExitCode;
    }
  }

  const std::uint64_t seed = options.seed.value_or(ClockSeed());
  engine::Random::InitState(seed);
  engine::Debug::Log("menagerie: seed {}, data in {}", seed, engine::PreferenceStore::DataDirectory().string());

  engine::RunSettings settings;
  settings.title = "Menagerie";
  settings.headless = options.headless;
  settings.windowSize = options.window;
  settings.seconds = options.seconds;
  settings.speed = options.speed;
  settings.screenshot = options.screenshot;
  if (!runner_.Start(settings)) return kStartFailedExitCode;

  KLManager& publisher = CreatePublisherRoot();
  if (options.abSample && !ChooseAbSample(publisher, *options.abSample)) return kUsageExitCode;

  recorder_ = std::make_unique<RunRecorder>();
  int exitCode = 0;
  StartScene(exitCode);
  return exitCode;
}

// The start scene must exist before anything loads: a typo in --scene is a usage error.
bool Program::StartScene(int& exitCode) {
  const auto& scene = options_.scene;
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
                            (engine::SceneManager::root() / "catalogue.json").string(), fmt::join(names, ", "));
    exitCode = kUsageExitCode;
    return false;
  }
  if (engine::SceneManager::LoadScene(*scene)) return true;
  exitCode = kStartFailedExitCode;
  return false;
}

int Program::Run() {
  const bool ran = runner_.Run();
  int exitCode = ran ? 0 : kStartFailedExitCode;
  if (options_.report && recorder_ && !WriteRunReport(recorder_->Collect(runner_), *options_.report))
    exitCode = kStartFailedExitCode;
  if (runner_.errorCount() > 0)
    engine::Debug::LogWarning("menagerie: {} error lines were logged during the run", runner_.errorCount());
  return exitCode;
}

}  // namespace menagerie
