#include "Program.hpp"

#include <chrono>
#include <functional>

#include "AutoPlayer.hpp"
#include "InputLog.hpp"
#include "RunReport.hpp"
#include "StartChecks.hpp"
#include "core/SceneAdditiveManager.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/DataFolder.hpp"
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
  if (!engine::Resources::Exists(kPublisherTemplate)) {
    engine::Debug::LogWarning("menagerie: no template {}: ads and settings run without their screens", kPublisherTemplate);
  } else if (const engine::GameObject* root = engine::Resources::Load(kPublisherTemplate)) {
    engine::GameObject& copy = engine::Instantiate(*root);
    if (KLManager* publisher = copy.GetComponent<KLManager>()) return *publisher;
    engine::Debug::LogError("menagerie: the template {} holds no KLManager; the services run unseen", kPublisherTemplate);
    engine::DestroyImmediate(copy);
  }
  return engine::GameObject::Create("KLManager").AddComponent<KLManager>();
}

}  // namespace

int Program::Start(const Options& options, const std::filesystem::path& source) {
  options_ = options;
  engine::DataFolder::SetRoot(source);
  // A command line that is refused touches nothing: every check comes before the save store
  // opens (the publisher root opens it and counts a launch).
  if (const int exitCode = CheckOptionsBeforeStart(options); exitCode != 0) return exitCode;
  std::function<void(float)> player;
  if (options.replay) {
    InputLogContents replay = ReadInputLog(*options.replay);
    if (replay.problem) {
      engine::Debug::LogError("menagerie: --replay {}", *replay.problem);
      return kUsageExitCode;
    }
    player = InputReplay(std::move(replay.inputs));
  } else if (options.autoplay) {
    player = AutoPlayer();
  }
  if (options.dataDir) engine::PreferenceStore::SetDataDirectory(*options.dataDir);

  const std::uint64_t seed = options.seed.value_or(ClockSeed());
  engine::Random::InitState(seed);
  engine::Debug::Log("menagerie: seed {}, game data in {}, save in {}", seed, source.string(),
                     engine::PreferenceStore::DataDirectory().string());

  engine::RunSettings settings;
  settings.title = "Menagerie";
  settings.headless = options.headless;
  settings.windowSize = options.window;
  settings.seconds = options.seconds;
  settings.speed = options.speed;
  settings.screenshot = options.screenshot;
  if (!runner_.Start(settings)) return kStartFailedExitCode;

  KLManager& publisher = CreatePublisherRoot();
  if (options.abSample) publisher.abTestingManager().SetSample(*options.abSample);

  if (options.record && !(inputs_ = InputRecording::Open(*options.record))) return kStartFailedExitCode;
  runner_.SetFrameHook([this, player = std::move(player)](float frameSeconds) mutable {
    if (player) player(frameSeconds);
    if (inputs_) inputs_->EndFrame();
  });
  recorder_ = std::make_unique<RunRecorder>();
  SceneAdditiveManager::KeepAtNextStart(options.scene.value_or(""));
  const bool loaded = options.scene ? engine::SceneManager::LoadScene(*options.scene)
                                    : engine::SceneManager::LoadScene(0);
  return loaded ? 0 : kStartFailedExitCode;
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
