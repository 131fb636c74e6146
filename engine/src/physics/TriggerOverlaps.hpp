#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Object.hpp"
#include "physics/PhysicsRecords.hpp"

namespace engine {

/// A trigger pair that began or ended in the last fixed step. `a` was registered before `b`.
struct TriggerEvent {
  Ref<Collider> a, b;
  std::uint64_t registrationA = 0, registrationB = 0;
  bool enter = false;
};

/// Finds trigger overlaps with a tree of our own rather than Box2D sensors: Box2D only makes
/// sensor contacts against dynamic bodies, while a pair here may be a kinematic body against a
/// collider moved by a navigation agent. Pairs persist between steps; only colliders that moved
/// or changed are looked at again. Colliders without a Rigidbody live in a tree of their own:
/// two of them never pair, so crowds of walkers with static triggers do not search each other.
class TriggerOverlaps {
public:
  /// Brings the tree and the pairs up to the colliders' current shapes (already in
  /// `records.colliders[i].shape`) and queues the enters and exits.
  void Update(PhysicsRecords& records);
  /// Takes the collider out of the tree and out of its pairs; exits are queued when `report`.
  void Remove(PhysicsRecords& records, int slot, bool report);
  /// Puts a collider's new shape in the tree (creating its proxy on first use).
  void Place(ColliderRecord& record, int slot, const PlanarShape& shape);

  /// Events queued since the last call, sorted by pair.
  std::vector<TriggerEvent> TakeEvents();

  /// Needed by b2DynamicTree::Query.
  bool QueryCallback(int proxyId);

private:
  void Refresh(PhysicsRecords& records, int slot);
  void Queue(const PhysicsRecords& records, int first, int second, bool enter);

  static constexpr int kStaticTree = 0, kBodyTree = 1;
  b2DynamicTree trees_[2];
  std::vector<TriggerEvent> events_;
  std::vector<int> found_;  // scratch of one query
  const PhysicsRecords* querying_ = nullptr;
  const b2DynamicTree* queryingTree_ = nullptr;
  int queryingSlot_ = -1;
};

}  // namespace engine
