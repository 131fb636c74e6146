#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// A set of root objects in hierarchy order. The engine keeps one active scene (where new
/// objects go and where lookups search) and one persistent scene for objects that survive scene
/// loads. Scene loading by name and build index lives in SceneManager.
class Scene {
public:
  const std::string& name() const { return name_; }
  /// Position in the scene catalogue, or -1 for scenes made in code.
  int buildIndex() const { return buildIndex_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t rootCount() const { return roots_.size(); }

  /// The scene new objects go to. There always is one (an empty "Untitled" scene at start).
  static Scene& Active();
  /// The scene of objects marked with DontDestroyOnLoad.
  static Scene& Persistent();
  /// Creates an empty loaded scene; it becomes active when `makeActive`.
  static Scene& Create(std::string name, int buildIndex = -1, bool makeActive = true);
  static void SetActive(Scene& scene);
  /// Destroys every object of the scene (OnDisable, OnDestroy) and forgets it. Unloading the
  /// active scene leaves an empty "Untitled" scene active.
  static void Unload(Scene& scene);
  /// Loaded scenes, the persistent one excluded, in load order.
  static std::vector<Scene*> Loaded();
  /// Finds a root object or a path "Root/Child/Grandchild" in the active scene, active or not.
  static GameObject* Find(std::string_view path);

  ~Scene();

private:
  friend class GameObject;
  friend class Transform;
  friend class Lifecycle;
  friend class SceneStore;
  friend GameObject& Instantiate(const GameObject&, glm::vec3, glm::quat, Transform*);
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
