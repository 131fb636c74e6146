/*
 * Reads the scene names from catalogue.json and turns a name or an index into a SceneEntry.
 * ReadSceneCatalogue checks the document and hands back any problem as text; both FindSceneEntry
 * lookups reach it through ReadCurrent, which logs the problem instead. A scene's position in the
 * list is its build index, so reordering the file changes the indices. Nothing is cached: each
 * lookup reads the file again.
 */
#include "data/SceneCatalogue.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.hpp"
#include "engine/core/Debug.hpp"
#include "engine/data/SceneManager.hpp"

namespace engine {
namespace {

bool IsPlainName(const std::string& name) {
  // A name becomes `<name>.json` in the scenes folder, so it has to be a single path segment. The
  // explicit length of 3 keeps the NUL in the searched set; without it the literal would end
  // there.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Also gives back the folder, so that callers build file paths from the same one the names were
// read from.
bool ReadCurrent(std::vector<std::string>& names, std::filesystem::path& folder) {
  folder = SceneManager::root();
  std::string error;
  if (ReadSceneCatalogue(folder, names, error)) return true;
  Debug::LogError("SceneManager: scene catalogue refused: {}", error);
  return false;
}

}  // namespace

bool ReadSceneCatalogue(const std::filesystem::path& folder, std::vector<std::string>& names,
                        std::string& error) {
  const std::filesystem::path file = folder / "catalogue.json";
  nlohmann::json doc;
  std::string why;
  if (!ReadJsonFile(file, doc, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  // Returns false in all cases, so a check can report and leave in one statement.
  const auto fail = [&](std::string where, std::string what) {
    error = file.string() + ": at " + where + ": " + what;
    return false;
  };
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("the top level", R"(expected {"scenes": ["Name", ...]})");
  // "scenes" is known to be present by now; this loop refuses any other key beside it, such as a
  // misspelt one.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "scenes") continue;
    std::string where = "/";
    where += JsonPointerSegment(it.key());
    return fail(where, "unknown key \"" + it.key() + "\" (expected \"scenes\")");
  }
  // Entries are added as they pass, so a failure further down can leave part of the list in
  // `names`. Use it only when the result is true.
  names.clear();
  const auto& scenes = doc["scenes"];
  if (scenes.empty()) return fail("/scenes", "the catalogue is empty (expected at least one scene name)");
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string where = "/scenes/" + std::to_string(i);
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!scenes[i].is_string() || !IsPlainName(scenes[i].get<std::string>()))
      return fail(where, "expected a scene name (a file name without \"/\" or \"\\\"), found " +
                             DescribeJson(scenes[i]));
    std::string name = scenes[i].get<std::string>();
    if (std::find(names.begin(), names.end(), name) != names.end())
      return fail(where, "the scene \"" + name + "\" is listed twice");
    names.push_back(std::move(name));
  }
  return true;
}

bool FindSceneEntry(std::string_view name, SceneEntry& entry) {
  std::vector<std::string> names;
  std::filesystem::path folder;
  if (!ReadCurrent(names, folder)) return false;
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) {
    Debug::LogError("SceneManager: no scene \"{}\" in {} (expected one of: {})", name,
                    (folder / "catalogue.json").string(), Listed(names));
    return false;
  }
  // With the scenes ["Menu", "Forest"], the name "Forest" gives index 1 and
  // `<folder>/Forest.json`. Whether that file exists is not checked here, and `entry` is written
  // only on success.
  entry = {*it, static_cast<int>(it - names.begin()), folder / (*it + ".json")};
  return true;
}

bool FindSceneEntry(int buildIndex, SceneEntry& entry) {
  std::vector<std::string> names;
  std::filesystem::path folder;
  if (!ReadCurrent(names, folder)) return false;
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= names.size()) {
    Debug::LogError("SceneManager: no scene at build index {} in {} (expected an index below {})",
                    buildIndex, (folder / "catalogue.json").string(), names.size());
    return false;
  }
  const std::string& name = names[static_cast<std::size_t>(buildIndex)];
  entry = {name, buildIndex, folder / (name + ".json")};
  return true;
}

}  // namespace engine
