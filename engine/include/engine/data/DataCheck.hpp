#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"

namespace engine {

/// A field its component needs (listed with kRequired, see ComponentType.hpp) that a file leaves
/// unset.
struct UnsetField {
  /// Names from the file's root object down to the component's object: "Park/Seller".
  std::string objectPath;
  std::string component;
  std::string field;
};

/// The required fields left unset on `root` and below it, inactive objects included, in
/// hierarchy order (each object's components in their order before its children).
std::vector<UnsetField> FindUnsetFields(const GameObject& root);

/// What VisitDataFiles calls for each file, with its name ("Scenes/Main.json").
struct DataFileVisitor {
  /// Each root object of a file that loads (a template has one), built dormant: nothing of it runs.
  std::function<void(const std::string& file, const GameObject& root)> tree;
  /// A file that does not load, with why ("at /objects/0: ...").
  std::function<void(const std::string& file, const std::string& why)> refused;
};

/// Reads the files CheckDataFiles reads, in its order, and hands each to `visitor`.
void VisitDataFiles(const std::set<std::string>& notTemplates, const DataFileVisitor& visitor);

/// Reads every scene file of the scenes folder (SceneManager::root(); every `.json` file but the
/// catalogue, listed or not) and every template of the resources folder (Resources::root(), its
/// subfolders included) except the resource paths in `notTemplates` (data files read otherwise,
/// such as "UI/Icons"). Returns one line per problem, files in sorted order, empty when all is
/// well:
///   "Scenes/Main.json: refused: at /objects/0: ..." for a file that does not load, and
///   "Scenes/Main.json, Park/Seller, Seller, entrance: missing" for each required field left unset.
/// A template placed in a scene is reported for the scene too, at the place it was put. Nothing
/// it builds runs; the component types the files name must be registered before.
std::vector<std::string> CheckDataFiles(const std::set<std::string>& notTemplates = {});

}  // namespace engine
