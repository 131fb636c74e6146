/*
 * Loads each scene and template file the way the program would and reports what is wrong with it.
 * The visit functions list the JSON files of a folder, build the object tree of each, and hand the
 * visitor either the tree or the reason for refusal. CheckDataFiles supplies a visitor that turns
 * both into text lines, using FindUnsetFields to walk a tree for fields left without a value. A
 * refused file does not stop the visit, so one run covers the remaining files too.
 */
#include "engine/data/DataCheck.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "data/TemplateCache.hpp"
#include "data/TreeLoader.hpp"
#include "engine/data/EngineComponents.hpp"
#include "engine/data/JsonFile.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Walks depth first, listing an object's own components before its children. The path grows by one
// name per level, so a child "Handle" of "Door" is reported as "Door/Handle".
void CollectUnset(const GameObject& object, const std::string& path, std::vector<UnsetField>& out) {
  for (const auto& component : object.components()) {
    const ComponentType& type = component->type();
    for (const FieldInfo& field : type.fields)
      if (field.unset && field.unset(*component)) out.push_back({path, type.name, field.name});
  }
  const Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i) {
    const GameObject& child = transform.GetChild(i).gameObject();
    CollectUnset(child, path + "/" + child.name(), out);
  }
}

/// The `.json` files under `folder`, as paths relative to it, in sorted order.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  // With an error code instead of exceptions, a folder that cannot be opened simply yields an
  // empty list.
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_regular_file(error) && it->path().extension() == ".json")
      files.push_back(it->path().lexically_relative(folder));
  // Directory iteration order is unspecified; sorting keeps the report the same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

void VisitScenes(const DataFileVisitor& visitor) {
  const fs::path folder = SceneManager::root();
  for (const fs::path& relative : JsonFiles(folder)) {
    // The catalogue sits beside the scenes but is not built as one.
    if (relative == "catalogue.json") continue;
    // Prefixed with the folder's own name, so scene and template files can be told apart in the
    // report.
    const std::string file = (folder.filename() / relative).generic_string();
    nlohmann::json document;
    std::string why;
    if (!ReadJsonFile(folder / relative, document, why)) {
      visitor.refused(file, why);
      continue;
    }
    TreeLoader loader(document);
    const std::unique_ptr<GameObject> holder = loader.BuildScene(relative.stem().string());
    if (!holder) {
      visitor.refused(file, loader.error());
      continue;
    }
    // The holder only groups the scene's root objects, so the visitor gets one call per root and
    // the holder's name stays out of the paths. The trees die with the holder at the end of this
    // iteration; a visitor must not keep references to them.
    const Transform& roots = holder->transform();
    for (std::size_t i = 0; i < roots.childCount(); ++i) visitor.tree(file, roots.GetChild(i).gameObject());
  }
}

void VisitTemplates(const std::set<std::string>& notTemplates, const DataFileVisitor& visitor) {
  const fs::path folder = Resources::root();
  for (const fs::path& relative : JsonFiles(folder)) {
    // Resource paths carry no extension: "ui/button.json" becomes "ui/button", which is also the
    // form the entries of notTemplates must take.
    const std::string path = fs::path(relative).replace_extension().generic_string();
    if (notTemplates.count(path)) continue;
    const std::string file = (folder.filename() / relative).generic_string();
    std::string why;
    if (const GameObject* root = LoadResourceTemplate(path, why)) visitor.tree(file, *root);
    else visitor.refused(file, why);
  }
}

}  // namespace

std::vector<UnsetField> FindUnsetFields(const GameObject& root) {
  std::vector<UnsetField> out;
  CollectUnset(root, root.name(), out);
  return out;
}

void VisitDataFiles(const std::set<std::string>& notTemplates, const DataFileVisitor& visitor) {
  // Comes before both visits, since they build components from the files.
  RegisterEngineComponents();
  VisitScenes(visitor);
  VisitTemplates(notTemplates, visitor);
}

std::vector<std::string> CheckDataFiles(const std::set<std::string>& notTemplates) {
  std::vector<std::string> out;
  DataFileVisitor visitor;
  visitor.tree = [&out](const std::string& file, const GameObject& root) {
    for (const UnsetField& u : FindUnsetFields(root))
      out.push_back(fmt::format("{}, {}, {}, {}: missing", file, u.objectPath, u.component, u.field));
  };
  visitor.refused = [&out](const std::string& file, const std::string& why) {
    out.push_back(fmt::format("{}: refused: {}", file, why));
  };
  VisitDataFiles(notTemplates, visitor);
  return out;
}

}  // namespace engine
