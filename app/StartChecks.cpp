/*
 * Runs the start-up checks in turn and stops at the first that fails, so a refused start is
 * explained by one cause. The file, folder and sample checks answer true or false, and false
 * becomes the usage exit code. The scene check returns a code of its own because it can fail in
 * two ways, an unusable catalogue or an unknown name.
 */
#include "StartChecks.hpp"

#include <algorithm>
#include <system_error>

#include "AbSampleChoice.hpp"
#include "OutputFile.hpp"
#include "Program.hpp"
#include "engine/core/Debug.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "publisher/KLManager.hpp"

namespace menagerie {
namespace {

bool OutputFileUsable(const char* option, const std::optional<std::filesystem::path>& file) {
  if (!file) return true;
  const auto problem = OutputFileProblem(*file);
  if (problem) engine::Debug::LogError("menagerie: {} {}: {}", option, file->string(), *problem);
  return !problem;
}

bool DataDirectoryUsable(const std::optional<std::filesystem::path>& folder) {
  std::error_code error;
  // A folder that does not exist yet passes; what is refused is a path that is there but is
  // something else, such as a plain file.
  if (!folder || !std::filesystem::exists(*folder, error) || std::filesystem::is_directory(*folder, error))
    return true;
  engine::Debug::LogError("menagerie: --data-dir {}: it is not a folder", folder->string());
  return false;
}

// The catalogue logs why it cannot be used; an empty list of names means it was refused.
int CheckScenes(const std::optional<std::string>& scene) {
  const auto names = engine::SceneManager::sceneNamesInBuildSettings();
  if (names.empty()) return kStartFailedExitCode;
  // With no scene asked for, a catalogue that has names is enough; a given name must match an
  // entry exactly, case included.
  if (!scene || std::find(names.begin(), names.end(), *scene) != names.end()) return 0;
  engine::Debug::LogError("menagerie: no scene \"{}\" in {}; the scenes are: {}", *scene,
                          (engine::SceneManager::root() / "catalogue.json").string(), fmt::join(names, ", "));
  return kUsageExitCode;
}

// Against the configuration the publisher root will read: the one its template names.
bool AbSampleListed(const std::string& sample) {
  const KLManager* root =
      engine::Resources::Exists(kPublisherTemplate) ? engine::Resources::Load<KLManager>(kPublisherTemplate) : nullptr;
  // With no template, or one that fails to load, both the configuration and its path come from the
  // default file.
  if (!root) return IsListedAbSample(PublisherConfig::Load(PublisherConfig::DefaultFile()),
                                     PublisherConfig::DefaultFile(), sample);
  return IsListedAbSample(root->LoadConfig(), root->ConfigPath().value_or(PublisherConfig::DefaultFile()), sample);
}

}  // namespace

int CheckOptionsBeforeStart(const Options& options) {
  if (!OutputFileUsable("--report", options.report) || !OutputFileUsable("--screenshot", options.screenshot) ||
      !OutputFileUsable("--record", options.record) ||
      !DataDirectoryUsable(options.dataDir))
    return kUsageExitCode;
  // Passed on unchanged, since it may be either the failed-start or the usage code.
  if (const int code = CheckScenes(options.scene); code != 0) return code;
  if (options.abSample && !AbSampleListed(*options.abSample)) return kUsageExitCode;
  return 0;
}

}  // namespace menagerie
