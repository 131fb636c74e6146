/*
 * Resets transforms to a neutral placement and finds objects below a transform by name, with the
 * search kept apart from the logging of a failed lookup.
 */
#include "core/KLTransformExtensions.hpp"

#include "engine/core/Debug.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace menagerie {
namespace {

// Finishes one child's whole subtree before moving to the next sibling, so a deeply nested match
// under the first child beats a direct second child of the same name. It stays silent because it
// recurses: a log here would fire for each subtree without a match.
engine::GameObject* FindDescendant(const engine::Transform& that, std::string_view n) {
  for (std::size_t i = 0; i < that.childCount(); ++i) {
    engine::Transform& child = that.GetChild(i);
    if (child.gameObject().name() == n) return &child.gameObject();
    if (engine::GameObject* found = FindDescendant(child, n)) return found;
  }
  return nullptr;
}

engine::GameObject* Reported(engine::GameObject* found, const engine::Transform& that, std::string_view n,
                             bool assert) {
  if (!found && assert) engine::Debug::LogError("{} do not have object {}", that.gameObject().name(), n);
  return found;
}

}  // namespace

engine::Transform& KLTransformExtensions::ResetLocalTransform(engine::Transform& that) {
  that.SetLocalPosition(glm::vec3(0.0f));
  // The glm constructor takes w first, so this is the identity rotation.
  that.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  that.SetLocalScale(glm::vec3(1.0f));
  return that;
}

engine::Transform& KLTransformExtensions::ResetWorldTransform(engine::Transform& that) {
  that.SetPosition(glm::vec3(0.0f));
  that.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Scale is set relative to the parent even here, so a scaled parent still affects the final
  // size.
  that.SetLocalScale(glm::vec3(1.0f));
  return that;
}

engine::GameObject* GetChildObjectByName(const engine::Transform& that, std::string_view n, bool assert) {
  engine::GameObject* found = nullptr;
  for (std::size_t i = 0; i < that.childCount() && !found; ++i)
    if (that.GetChild(i).gameObject().name() == n) found = &that.GetChild(i).gameObject();
  return Reported(found, that, n, assert);
}

engine::GameObject* GetChildObjectByNameRec(const engine::Transform& that, std::string_view n, bool assert) {
  return Reported(FindDescendant(that, n), that, n, assert);
}

}  // namespace menagerie
