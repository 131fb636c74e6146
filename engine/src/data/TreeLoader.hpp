#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.hpp"

namespace engine {

/// Builds dormant object trees from a parsed scene or template file (format in SceneFile.hpp).
/// Nothing it builds is live: the caller moves a finished tree into a scene or keeps it as a
/// template. The first error stops the build; error() then says where and what was expected.
///
/// A scene may be built in one call (BuildScene) or a few objects at a time (BeginScene, then
/// BuildSome until it returns true, then FinishScene), objects being made in file order.
class TreeLoader final : public FieldLoadContext {
public:
  /// `document` must outlive the loader.
  explicit TreeLoader(const nlohmann::json& document) : document_(document) {}

  /// A scene file: an inactive holder named `holderName` whose children are the scene's roots.
  std::unique_ptr<GameObject> BuildScene(std::string holderName);
  /// Checks the top level of a scene file and lines up its objects; false when refused.
  bool BeginScene(std::string holderName);
  /// Builds objects in file order until at least `objectBudget` objects were made (a template
  /// placement counts every object it copies) or none is left; true once nothing is left or the
  /// build failed.
  bool BuildSome(int objectBudget);
  /// Resolves the references of the finished build: the holder, or null when refused.
  std::unique_ptr<GameObject> FinishScene();
  /// Object entries of the scene file read so far, and in all (template placements count one).
  std::size_t entriesRead() const { return entriesRead_; }
  std::size_t entryCount() const { return entryCount_; }
  /// A template file: its single root object.
  std::unique_ptr<GameObject> BuildTemplate();
  /// "at /json/path: what was wrong", empty while nothing failed.
  const std::string& error() const { return error_; }

  void Fail(std::string_view expected) override;
  void PushKey(std::string_view key) override;
  void PushIndex(std::size_t index) override;
  void Pop() override;
  void ResolveObject(std::string path, std::function<void(GameObject&)> apply) override;
  void ResolveComponent(std::string path, std::string typeName,
                        std::function<bool(Component&)> accept) override;
  GameObject* LoadTemplate(std::string_view resourcePath) override;

private:
  struct Step {
    std::string segment;
    const nlohmann::json* value;  // null when the path leads past the document
  };
  /// An object entry waiting to be read, with the JSON path that leads to it.
  struct PendingEntry {
    const nlohmann::json* json;
    Transform* parent;
    int level;
    std::vector<Step> path;
  };
  struct Deferred {
    std::string jsonPath;
    std::string path;
    std::string typeName;
    std::function<void(GameObject&)> toObject;
    std::function<bool(Component&)> toComponent;
  };

  bool failed() const { return !error_.empty(); }
  void FailWith(std::string message);
  std::string JsonPath() const;
  const nlohmann::json* Current() const { return path_.empty() ? &document_ : path_.back().value; }
  bool CheckKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed,
                 std::string_view what);

  /// Reads one object entry; its children are lined up to be read next.
  void ReadObject(const nlohmann::json& j, Transform* parent, std::unique_ptr<GameObject>* owned,
                  int level);
  /// Lines up the elements of the array under `key` of `parent` (if present), first one on top.
  void LineUpEntries(const nlohmann::json& parent, std::string_view key, Transform* into, int level);
  void ReadPending(PendingEntry entry);
  /// An entry `{"template": path, "name", "tag", "active", "transform"}`: a copy of the template
  /// tree in place, its root renamed and posed by the entry.
  void ReadTemplateInstance(const nlohmann::json& j, Transform* parent,
                            std::unique_ptr<GameObject>* owned, int level);
  void ReadObjectHeader(const nlohmann::json& j, GameObject& object);
  void ReadTransform(const nlohmann::json& j, Transform& transform);
  void ReadComponent(const nlohmann::json& j, GameObject& object);
  /// Calls `read` for each element of the array under `key` (if present) with the index pushed.
  template <class F>
  void ForEachInArray(const nlohmann::json& parent, std::string_view key, std::string_view expected,
                      F&& read);

  GameObject* FindByPath(std::string_view path) const;
  void ResolveDeferred();

  const nlohmann::json& document_;
  std::vector<Step> path_;
  std::vector<GameObject*> roots_;
  std::vector<Deferred> deferred_;
  std::vector<PendingEntry> pending_;  // a stack: the next entry to read is at the back
  std::unique_ptr<GameObject> holder_;
  std::size_t entriesRead_ = 0;
  std::size_t entryCount_ = 0;
  int objectsMade_ = 0;
  std::string error_;
};

}  // namespace engine
