#pragma once
#include <nlohmann/json.hpp>

#include <memory>

#include "data/SceneCatalogue.hpp"
#include "data/TreeLoader.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

/// Reads a catalogue scene's file and builds it as a dormant tree (an inactive holder whose
/// children are the scene's roots), at once or a budget of objects per step. Nothing it builds
/// belongs to a scene, so nothing of it runs or shows until the tree is switched in. A refused
/// file logs one error naming the scene, the file and what was wrong where.
class SceneBuild {
public:
  explicit SceneBuild(SceneEntry entry) : entry_(std::move(entry)) {}
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  /// Reads the file on the first step, then builds about `objectBudget` more objects; true once
  /// the build is over, built or refused.
  bool Step(int objectBudget);
  bool refused() const { return refused_; }
  /// Share of the file's object entries built so far, 0 to 1.
  float fraction() const;
  /// The finished tree, handed over once; null when refused or not finished.
  std::unique_ptr<GameObject> TakeTree() { return std::move(tree_); }
  const SceneEntry& entry() const { return entry_; }

private:
  bool Refuse(const std::string& why);

  SceneEntry entry_;
  nlohmann::json document_;
  std::unique_ptr<TreeLoader> loader_;  // made once the file is read; it reads document_
  std::unique_ptr<GameObject> tree_;
  bool refused_ = false;
};

/// Reads and builds a catalogue scene in one go. Null, with one error logged, when refused.
std::unique_ptr<GameObject> BuildSceneTree(const SceneEntry& entry);

}  // namespace engine
