#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

/// Templates kept as JSON files in the resources folder (see SceneFile.hpp for the format): the
/// path "Animals/Wolf" names `<root>/Animals/Wolf.json`. Each file is read once; its template stays
/// dormant and cached for the rest of the program, so the returned pointer never dangles.
/// Instantiate copies it into the scene.
class Resources {
public:
  /// The template at `path`, or null with one error logged when the path is not a plain relative
  /// path inside the folder (absolute, "." or ".." segments, backslashes, empty segments, or a
  /// link leading outside), the file is missing, or the file is refused.
  static const GameObject* Load(std::string_view path);

  /// The component T on the root of the template at `path`, or null (with an error logged).
  template <class T>
  static const T* Load(std::string_view path) {
    const GameObject* root = Load(path);
    if (!root) return nullptr;
    const T* found = root->GetComponent<T>();
    if (!found) Debug::LogError("Resources: template \"{}\" has no {} on its root", path, TypeOf<T>().name);
    return found;
  }

  /// True when `path` is a resource path whose file exists. Logs nothing, so a numbered series
  /// ("Maps/Map0", "Maps/Map1", ...) can be probed for its end; a refused path reads false.
  static bool Exists(std::string_view path);
  /// The resource paths of every file under the folder `folder`, its subfolders included, in
  /// sorted order (the form Load takes). Empty when the folder does not exist; empty with one
  /// error logged when the folder path is refused.
  static std::vector<std::string> List(std::string_view folder);
  /// The text of the resource file at `path` (`<root>/<path>.json`, read as it stands, not as a
  /// template), or nothing when there is no such file; a refused path logs one error.
  static std::optional<std::string> LoadText(std::string_view path);

  /// Points the resources folder elsewhere (tests) until Application::Reset restores the default,
  /// the data folder's Resources/ (DataFolder.hpp). Templates loaded before stay valid.
  static void SetRoot(std::filesystem::path folder);
  static std::filesystem::path root();
};

}  // namespace engine
