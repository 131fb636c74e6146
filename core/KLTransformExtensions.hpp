#pragma once
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace menagerie {

/// Placement resets and name lookups on the scene hierarchy.
struct KLTransformExtensions {
  /// Local position (0, 0, 0), identity rotation, local scale (1, 1, 1); returns `that`.
  static engine::Transform& ResetLocalTransform(engine::Transform& that);
  /// World position (0, 0, 0) and identity world rotation, local scale (1, 1, 1); returns `that`.
  static engine::Transform& ResetWorldTransform(engine::Transform& that);
};

/// The first direct child of `that` named `n`, in child order, or null; when nothing is found
/// and `assert`, logs "<that's name> do not have object <n>".
engine::GameObject* GetChildObjectByName(const engine::Transform& that, std::string_view n, bool assert);
/// The first descendant of `that` (not `that` itself) named `n`, depth first with each child
/// compared before its own children, or null; logs like GetChildObjectByName.
engine::GameObject* GetChildObjectByNameRec(const engine::Transform& that, std::string_view n, bool assert);

}  // namespace menagerie
