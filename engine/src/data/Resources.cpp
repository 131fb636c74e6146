/*
 * Finds resource files under one root and keeps the object trees built from them. Load goes
 * through LoadResourceTemplate, which resolves the path, looks in a store shared by the whole
 * program and, on a miss, reads the file and builds the template with TreeLoader. Exists, List and
 * LoadText go to the disk on each call and leave the store alone. Paths are resolved against
 * root(), so SetRoot affects later calls, while templates already stored stay under their full
 * file names.
 */
#include "engine/data/Resources.hpp"

#include "engine/data/DataFolder.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataModule.hpp"
#include "engine/data/JsonFile.hpp"
#include "data/ResourcePath.hpp"
#include "data/TemplateCache.hpp"
#include "data/TreeLoader.hpp"
#include "engine/core/EngineModule.hpp"
#include "engine/data/EngineComponents.hpp"
#include "engine/data/SceneFile.hpp"

namespace engine {
namespace {

// Owns the templates. Entries are not removed or replaced, so the pointers handed out stay valid,
// and a file that changes on disk after its first load is not read again.
struct TemplateStore {
  /// By resolved file, so two spellings of one file share a template.
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
  /// Files being read, outermost first, to refuse a template that contains itself.
  std::vector<std::string> loading;
};

TemplateStore& Store() {
  static TemplateStore store;
  return store;
}

}  // namespace

const GameObject* LoadResourceTemplate(std::string_view path, std::string& error) {
  RegisterEngineComponents();
  const std::filesystem::path file = ResolveResourcePath(Resources::root(), path, error);
  if (file.empty()) return nullptr;
  const std::string key = file.string();
  TemplateStore& store = Store();
  if (auto it = store.templates.find(key); it != store.templates.end()) return it->second.get();

  // A finished template was returned above, so a match here is one still being built. If building
  // A asks for B and B asks for A, `loading` is {A, B} and the second request for A stops here.
  if (std::find(store.loading.begin(), store.loading.end(), key) != store.loading.end()) {
    error = fmt::format("\"{}\" is already being loaded (expected a template that does not contain "
                        "itself; refer to its own objects with {{\"ref\": ...}})", path);
    return nullptr;
  }
  // Catches long chains of different files, which the test above lets through.
  if (store.loading.size() >= static_cast<std::size_t>(scene_file::kMaxTemplateChain)) {
    error = fmt::format("templates load templates more than {} levels deep at \"{}\"",
                        scene_file::kMaxTemplateChain, path);
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    error = "there is no resource \"" + std::string(path) + "\" (no file " + key + ")";
    return nullptr;
  }
  nlohmann::json document;
  std::string why;
  if (!ReadJsonFile(file, document, why)) {
    error = key + ": " + why;
    return nullptr;
  }
  // Listed only while the tree is being built, and removed before the result is tested, so a
  // failed build does not block a later try. Failures are not stored: the next request reads the
  // file again.
  store.loading.push_back(key);
  TreeLoader loader(document);
  std::unique_ptr<GameObject> root = loader.BuildTemplate();
  store.loading.pop_back();
  if (!root) {
    error = key + ": " + loader.error();
    return nullptr;
  }
  // Taken before the move. The store takes over the ownership, and the object itself stays at the
  // same address.
  const GameObject* result = root.get();
  store.templates.emplace(key, std::move(root));
  return result;
}

const GameObject* Resources::Load(std::string_view path) {
  std::string error;
  const GameObject* found = LoadResourceTemplate(path, error);
  if (!found) Debug::LogError("Resources: cannot load \"{}\": {}", path, error);
  return found;
}

// A refused path counts as absent; its reason is dropped without a log.
bool Resources::Exists(std::string_view path) {
  std::string error;
  const std::filesystem::path file = ResolveResourcePath(root(), path, error);
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::vector<std::string> Resources::List(std::string_view folder) {
  namespace fs = std::filesystem;
  std::string error;
  const fs::path base = ResolveResourceFolder(root(), folder, error);
  if (base.empty()) {
    Debug::LogError("Resources: cannot list \"{}\": {}", folder, error);
    return {};
  }
  std::vector<std::string> paths;
  std::error_code ec;
  // A folder that does not exist gives an empty list with no error logged, unlike a refused path.
  if (!fs::is_directory(base, ec)) return paths;
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // Builds names that Load accepts: for the folder "Animals", the file Animals/Big/Wolf.json
    // becomes "Big/Wolf" and then "Animals/Big/Wolf".
    fs::path relative = it->path().lexically_relative(base);
    relative.replace_extension();
    paths.push_back(std::string(folder) + "/" + relative.generic_string());
  }
  // Directory iteration has no specified order, so sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Returns the bytes of the `.json` file as they are, with no JSON check or size limit. A refused
// path is logged; a file that cannot be opened gives nullopt silently.
std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::string error;
  const std::filesystem::path file = ResolveResourcePath(root(), path, error);
  if (file.empty()) {
    Debug::LogError("Resources: cannot load \"{}\": {}", path, error);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Resources::SetRoot(std::filesystem::path folder) { DataModule::Get().resourcesRoot = std::move(folder); }

// An empty `resourcesRoot` counts as unset, so SetRoot with an empty path brings back the default
// folder.
std::filesystem::path Resources::root() {
  if (const DataModule* m = Modules::Find<DataModule>(); m && !m->resourcesRoot.empty())
    return m->resourcesRoot;
  return DataFolder::root() / "Resources";
}

}  // namespace engine
