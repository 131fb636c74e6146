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
/// collider moved by a navigation agent.
///
/// In a park many colliders move every step (agents, the keeper's catch zone) and many stand
/// still (resting visitors and animals, stands, fences). Colliders that stood still for a while
/// are kept in a grid of their own from step to step, the settled ones; the others are gathered
/// afresh each step. A pair of two settled colliders that did not change is the same as in
/// the last step and is carried over untested; only pairs with a collider that moved (or is not
/// settled yet) are looked for, among those colliders and between them and the settled ones. The
/// pairs are kept sorted by the colliders' registrations and diffed against the last step's, so
/// the events come out in the order they are delivered, and the same as when every pair is found
/// afresh.
///
/// A pair counts only when one side is on a Rigidbody, and in a park most colliders that move
/// (the visitors' trigger spheres) have none. Only the moving colliders on bodies are gridded
/// every step; each moving collider without one looks around itself among the colliders on
/// bodies alone, moving or settled.
class TriggerOverlaps {
public:
  /// Begins an update over `slots` collider slots: each registered collider is then offered once,
  /// its shape placed (or it removed), in the same pass that places them so that each record is
  /// read while at hand, and Update ends it.
  void Begin(std::size_t slots);
  void Offer(ColliderRecord& record, int slot);
  /// Finds the pairs among the offered colliders' shapes and queues the enters, the exits of pairs
  /// whose colliders are both still registered (others end silently), and a stay for each pair
  /// that goes on where either side has `wantsStay`. Keeps every collider's `pairCount`.
  void Update(PhysicsRecords& records);
  /// Gives a collider its new shape for the next Update and for queries.
  static void Place(ColliderRecord& record, const PlanarShape& shape);
  /// Takes a collider out of the next Update; its pairs then end (with exits if it is still
  /// registered) and it is no longer seen by queries.
  void Remove(ColliderRecord& record);

  /// Moves the events queued by the last Update, sorted by pair, into `out` (cleared first).
  void TakeEvents(std::vector<TriggerEvent>& out);

  /// Calls `visit(slot)` for each collider whose box at the last Update meets `box`, each once.
  /// The collider may have been removed since: check its record.
  template <class Visit>
  void Query(const b2AABB& box, Visit visit) const {
    moving_.grid.Query(box, [&](int i) { visit(moving_.items[static_cast<std::size_t>(i)].slot); });
    // The step itself never needs the moving colliders without a body in a grid.
    if (!looseGridded_) {
      looseBoxes_.clear();
      for (const Loose& l : loose_) looseBoxes_.push_back(l.box);
      looseGrid_.Build(looseBoxes_);
      looseGridded_ = true;
    }
    looseGrid_.Query(box, [&](int i) { visit(loose_[static_cast<std::size_t>(i)].slot); });
    settled_.grid.Query(box, [&](int k) {
      if (settledAlive_[static_cast<std::size_t>(k)]) visit(settled_.items[static_cast<std::size_t>(k)].slot);
    });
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
  /// What the pair test needs of one placed collider, packed for the step's inner loop.
  struct Item {
    b2Vec2 center;
    float radius;  // circles; negative for boxes
    bool trigger;
    const Rigidbody* owner;
    std::uint64_t registration;
    int slot;
  };
  /// Placed colliders in slot order, their boxes, and a grid over them.
  struct Layer {
    std::vector<b2AABB> boxes;
    std::vector<Item> items;
    OverlapGrid grid;
    void Clear() {
      boxes.clear();
      items.clear();
    }
    void Add(const b2AABB& box, const Item& item) {
      boxes.push_back(box);
      items.push_back(item);
    }
  };
  static Item ItemOf(const ColliderRecord& record, int slot);
  /// Lays out the grids over what was offered.
  void Gather();
  /// The colliders on bodies, moving and settled, that the loose colliders look among.
  const Layer& OnBodies();
  void Settle(OverlapNote& note, const b2AABB& box, const Item& item);
  void Unsettle(OverlapNote& note);
  static bool Touch(const PhysicsRecords& records, const Item& a, const Item& b);
  static bool TouchWithBox(const PhysicsRecords& records, int slotA, int slotB);
  /// Every pair with a side among the moving: between two on bodies, a loose one with one on a body,
  /// a moving one on a body with a settled one; into `found_` and `crossed_`, each sorted.
  void FindPairs(PhysicsRecords& records);
  /// The pairs of the moving colliders on bodies with the settled ones, into `crossed_`.
  void PairWithSettled(const PhysicsRecords& records);
  /// The last step's pairs between two settled colliders, and the pairs found, into `pairs_`.
  void Merge();
  void Diff(PhysicsRecords& records);
  void Queue(const PhysicsRecords& records, const Pair& pair, TriggerPhase phase);
  static Pair PairOf(const Item& a, const Item& b);
  void SortNeighbours();

  // The colliders on bodies that moved or are not settled, in a grid built every step.
  Layer moving_;
  // The others that moved or are not settled, without a body: they pair with colliders on bodies
  // only, so they are gridded only when a query asks for them, and their items are made only for
  // the pairs tested.
  struct Loose {
    b2AABB box;
    int slot;
  };
  std::vector<Loose> loose_;
  mutable std::vector<b2AABB> looseBoxes_;
  mutable OverlapGrid looseGrid_;
  mutable bool looseGridded_ = false;
  // The moving and live settled colliders on bodies, gathered when some are settled and there
  // are loose colliders to look among them.
  Layer onBodies_;
  // Colliders that did not move, kept with the shape and grid of when they were settled. One that
  // moves, changes or leaves is marked dead; the grid is built again once the dead ones and the
  // colliders that stood still outside it are many next to the live ones.
  Layer settled_;
  std::vector<std::uint8_t> settledAlive_;
  std::size_t deadSettled_ = 0;
  std::size_t settledOnBodies_ = 0;  // live settled entries with an owner
  float settledSides_ = 0.0f;  // the settled boxes' longer sides, summed when they were settled
  bool resettle_ = false;  // the next Update builds the settled grid again
  std::size_t outside_ = 0;  // colliders offered standing still but not in the settled grid
  bool walkSideBySide_ = false;  // the moving grid has the settled grid's cells
  // Per slot: whether the collider there is settled and unchanged in this Update, so its pairs
  // with others alike carry over.
  std::vector<std::uint8_t> carries_;
  std::vector<int> neighbours_;  // scratch of one item
  std::vector<Pair> found_, crossed_, pairs_, previous_;
  std::vector<TriggerEvent> events_;
};

}  // namespace engine
