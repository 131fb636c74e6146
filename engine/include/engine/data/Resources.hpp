#pragma once
#include <filesystem>
#include <string_view>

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

  /// Points the resources folder elsewhere (tests) until Application::Reset restores the default,
  /// MENAGERIE_SRC_DIR/Resources. Templates loaded before stay valid.
  static void SetRoot(std::filesystem::path folder);
  static std::filesystem::path root();
};

}  // namespace engine
