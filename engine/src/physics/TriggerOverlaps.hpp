#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Object.hpp"
#include "physics/OverlapGrid.hpp"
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

/// Finds trigger overlaps with a broadphase of our own rather than Box2D sensors: Box2D only makes
/// sensor contacts against dynamic bodies, while a pair here may be a kinematic body against a
/// collider moved by a navigation agent. In a park most triggers move every step (agents, the
/// keeper's catch zone), so rather than keep a tree up to date the pairs are found afresh each
/// step on a uniform grid and diffed against the last step's, both sorted by the colliders'
/// registrations: the diff yields the events already in the order they are delivered.
class TriggerOverlaps {
public:
  /// Finds the pairs among the colliders' current shapes (already placed) and queues the enters,
  /// the exits of pairs whose colliders are both still registered (others end silently), and a
  /// stay for each pair that goes on where either side has `wantsStay`. Sets every collider's
  /// `pairCount`.
  void Update(PhysicsRecords& records);
  /// Notes a collider just registered (registrations only grow, so the list stays in order).
  void Add(int slot, std::uint64_t registration) { order_.push_back({slot, registration}); }
  /// Gives a collider its new shape for the next Update and for queries.
  static void Place(ColliderRecord& record, const PlanarShape& shape);
  /// Takes a collider out of the next Update; its pairs then end (with exits if it is still
  /// registered) and it is no longer seen by queries.
  static void Remove(ColliderRecord& record) { record.hasShape = false; }

  /// Moves the events queued by the last Update, sorted by pair, into `out` (cleared first).
  void TakeEvents(std::vector<TriggerEvent>& out);

  /// Calls `visit(slot)` for each collider whose box at the last Update meets `box`, each once.
  /// The collider may have been removed since: check its record.
  template <class Visit>
  void Query(const b2AABB& box, Visit visit) const {
    if (triggerItems_.size() == items_.size()) {  // the triggers' grid holds them all
      triggerGrid_.Query(box, [&](int item) { visit(slots_[static_cast<std::size_t>(item)]); });
      return;
    }
    if (queryGridStale_) queryGrid_.Build(boxes_);
    queryGridStale_ = false;
    queryGrid_.Query(box, [&](int item) { visit(slots_[static_cast<std::size_t>(item)]); });
  }

private:
  struct Pair {
    std::uint64_t registrationA, registrationB;  // A < B
    int slotA, slotB;
    bool operator<(const Pair& o) const {
      return registrationA != o.registrationA ? registrationA < o.registrationA
                                              : registrationB < o.registrationB;
    }
  };
  struct Registered {
    int slot;
    std::uint64_t registration;
  };
  /// What the pair test needs of one placed collider, packed for the step's inner loop.
  struct Item {
    b2Vec2 center;
    float radius;  // circles; negative for boxes
    bool trigger;
    const Rigidbody* owner;
    std::uint64_t registration;
  };
  void GatherItems(const PhysicsRecords& records);
  bool Touch(const PhysicsRecords& records, int i, int j) const;
  static bool TouchWithBox(const PhysicsRecords& records, int slotA, int slotB);
  void FindPairs(const PhysicsRecords& records);
  void Diff(PhysicsRecords& records);
  void Queue(const PhysicsRecords& records, const Pair& pair, TriggerPhase phase);

  std::vector<Registered> order_;  // colliders by registration, some since removed
  // The grid's items, the placed colliders in registration order: pairs come out sorted.
  std::vector<b2AABB> boxes_;
  std::vector<Item> items_;
  std::vector<int> slots_;
  std::vector<int> neighbours_;  // scratch of one item
  // The triggers among the items, in a grid of their own: fences, crates and walls never test
  // one another, and sleeping ones cost the step no more than a look around.
  std::vector<b2AABB> triggerBoxes_;
  std::vector<int> triggerItems_;
  OverlapGrid triggerGrid_;
  // Every item, built only when a query asks after a step.
  mutable OverlapGrid queryGrid_;
  mutable bool queryGridStale_ = true;
  std::vector<Pair> pairs_, previous_;
  std::vector<TriggerEvent> events_;
};

}  // namespace engine
