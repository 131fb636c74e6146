/*
 * Builds a scene from its JSON file in slices, so that a caller can spread the work over several
 * Step calls. The first one reads the file and starts the loader, and building goes on until
 * FinishScene gives the tree or Refuse ends it.
 */
#include "data/SceneBuild.hpp"

#include <limits>

#include "engine/data/JsonFile.hpp"
#include "engine/core/Debug.hpp"
#include "engine/data/EngineComponents.hpp"

namespace engine {

bool SceneBuild::Step(int objectBudget) {
  if (tree_ || refused_) return true;
  if (!loader_) {
    RegisterEngineComponents();
    std::string why;
    if (!ReadJsonFile(entry_.file, document_, why)) return Refuse(why);
    loader_ = std::make_unique<TreeLoader>(document_);
    if (!loader_->BeginScene(entry_.name)) return Refuse(loader_->error());
  }
  if (!loader_->BuildSome(objectBudget)) return false;
  tree_ = loader_->FinishScene();
  return tree_ ? true : Refuse(loader_->error());
}

float SceneBuild::fraction() const {
  if (tree_) return 1.0f;
  if (!loader_ || loader_->entryCount() == 0) return 0.0f;
  return static_cast<float>(loader_->entriesRead()) / static_cast<float>(loader_->entryCount());
}

// Returns true because Step reports "over", not success. The log comes before the reset, since
// `why` may refer to text held by the loader.
bool SceneBuild::Refuse(const std::string& why) {
  Debug::LogError("Scene '{}' refused: {}: {}", entry_.name, entry_.file.string(), why);
  refused_ = true;
  loader_.reset();
  return true;
}

std::unique_ptr<GameObject> BuildSceneTree(const SceneEntry& entry) {
  SceneBuild build(entry);
  build.Step(std::numeric_limits<int>::max());
  return build.TakeTree();
}

}  // namespace engine
