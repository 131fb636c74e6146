#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Object.hpp"
#include "physics/PhysicsRecords.hpp"

namespace engine {

/// What a trigger pair did in the last fixed step.
enum class TriggerPhase : std::uint8_t { Enter, Stay, Exit };

/// A trigger pair that began, went on or ended in the last fixed step. `a` was registered
/// before `b`.
struct TriggerEvent {
  Ref<Collider> a, b;
  std::uint64_t registrationA = 0, registrationB = 0;
  TriggerPhase phase = TriggerPhase::Enter;
};

/// Finds trigger overlaps with a tree of our own rather than Box2D sensors: Box2D only makes
/// sensor contacts against dynamic bodies, while a pair here may be a kinematic body against a
/// collider moved by a navigation agent. Pairs persist between steps; only colliders that moved
/// or changed are looked at again. Colliders without a Rigidbody live in a tree of their own:
/// two of them never pair, so crowds of walkers with static triggers do not search each other.
class TriggerOverlaps {
public:
  /// Brings the tree and the pairs up to the colliders' current shapes (already in
  /// `records.colliders[i].shape`) and queues the enters and exits, and a stay for each pair
  /// that goes on where either side has `wantsStay`.
  void Update(PhysicsRecords& records);
  /// Takes the collider out of the tree and out of its pairs; exits are queued when `report`.
  void Remove(PhysicsRecords& records, int slot, bool report);
  /// Puts a collider's new shape in the tree (creating its proxy on first use).
  void Place(ColliderRecord& record, int slot, const PlanarShape& shape);

  /// Events queued since the last call, sorted by pair.
  std::vector<TriggerEvent> TakeEvents();

  /// Needed by b2DynamicTree::Query.
  bool QueryCallback(int proxyId);

  /// The overlap trees, which hold every collider with a shape (solid ones too), for queries:
  /// proxies carry the collider's slot.
  static constexpr int kTreeCount = 2;
  const b2DynamicTree& tree(int index) const { return trees_[index]; }

private:
  void Refresh(PhysicsRecords& records, int slot);
  void Queue(const PhysicsRecords& records, int first, int second, TriggerPhase phase);
  void NoteStayCandidates(const PhysicsRecords& records);
  void QueueStays(const PhysicsRecords& records);

  static constexpr int kStaticTree = 0, kBodyTree = 1;
  b2DynamicTree trees_[2];
  std::vector<TriggerEvent> events_;
  std::vector<int> found_;  // scratch of one query
  std::vector<std::pair<int, int>> stayCandidates_;  // pairs going into the step that want stays
  const PhysicsRecords* querying_ = nullptr;
  const b2DynamicTree* queryingTree_ = nullptr;
  int queryingSlot_ = -1;
};

}  // namespace engine
