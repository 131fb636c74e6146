#include "physics/TriggerOverlaps.hpp"

#include <algorithm>

#include "engine/physics/Collider.hpp"

namespace engine {
namespace {

// What b2TestOverlap counts as touching.
constexpr float kTouching = 10.0f * b2_epsilon;
// The settled grid is built again once the dead entries and the still colliders outside it
// outnumber this many plus a quarter of the live entries: often enough that few colliders at
// rest are searched from, rarely enough that the building costs little per step.
constexpr std::size_t kResettleSlack = 16;
// ... and once the colliders as they are now would want cells this many times wider or
// narrower than it has.
constexpr float kCellsOff = 2.0f;
// The moving and settled grids are walked side by side once the live settled colliders are more
// than the moving ones divided by this.
constexpr std::size_t kWalkBeside = 2;

bool StillRegistered(const ColliderRecord& r, std::uint64_t registration) {
  return r.collider && r.registration == registration;
}

}  // namespace

void TriggerOverlaps::Place(ColliderRecord& r, const PlanarShape& shape) {
  r.shape = shape;
  r.bounds = shape.Bounds();
  r.hasShape = true;
  r.overlap.placed = true;
}

void TriggerOverlaps::Remove(ColliderRecord& r) {
  r.hasShape = false;
  Unsettle(r.overlap);
}

void TriggerOverlaps::Unsettle(OverlapNote& note) {
  if (note.settled < 0) return;
  const auto k = static_cast<std::size_t>(note.settled);
  settledAlive_[k] = 0;
  ++deadSettled_;
  if (settled_.items[k].owner) --settledOnBodies_;
  note.settled = -1;
}

void TriggerOverlaps::Settle(OverlapNote& note, const b2AABB& box, const Item& item) {
  note.settled = static_cast<int>(settled_.items.size());
  settled_.Add(box, item);
  settledAlive_.push_back(1);
  if (item.owner) ++settledOnBodies_;
}

TriggerOverlaps::Item TriggerOverlaps::ItemOf(const ColliderRecord& r, int slot) {
  const bool circle = r.shape.kind == PlanarShape::Kind::Circle;
  return {r.shape.center, circle ? r.shape.radius : -1.0f, r.trigger, r.owner, r.registration, slot};
}

void TriggerOverlaps::Begin(std::size_t slots) {
  if (resettle_) {
    // Every entry is dropped; the notes pointing at them are all rewritten as they are offered.
    settled_.Clear();
    settledAlive_.clear();
    deadSettled_ = 0;
    settledOnBodies_ = 0;
  }
  moving_.Clear();
  loose_.clear();
  looseGridded_ = false;
  // Slots not offered (free, or their collider left out) carry nothing over.
  carries_.assign(slots, 0);
  outside_ = 0;
}

void TriggerOverlaps::Offer(ColliderRecord& r, int slot) {
  if (!r.hasShape) return;
  // A collider left out of the last update can only come back through Place.
  OverlapNote& note = r.overlap;
  const bool still = !note.placed && note.trigger == r.trigger && note.owner == r.owner;
  note.placed = false;
  note.trigger = r.trigger;
  note.owner = r.owner;
  if (resettle_) {
    note.settled = -1;
    if (still) Settle(note, r.bounds, ItemOf(r, slot));
  } else if (!still) {
    Unsettle(note);
  }
  if (still && note.settled >= 0) {
    carries_[static_cast<std::size_t>(slot)] = 1;
    return;
  }
  outside_ += still ? 1 : 0;
  if (r.owner)
    moving_.Add(r.bounds, ItemOf(r, slot));
  else
    loose_.push_back({r.bounds, slot});
}

void TriggerOverlaps::Gather() {
  // The settled grid's cells fit both kinds of collider as they were when it was built; the
  // moving grid takes the same cells so the two can be walked side by side.
  const std::size_t all = settled_.items.size() + moving_.items.size();
  if (resettle_) {
    settledSides_ = OverlapGrid::SumOfSides(settled_.boxes);
    settled_.grid.Build(settled_.boxes,
                        OverlapGrid::CellFor(settledSides_ + OverlapGrid::SumOfSides(moving_.boxes), all));
  }
  const std::size_t live = settled_.items.size() - deadSettled_;
  // A settled collider's look around costs several times a moving collider's walk through its
  // cells: while the settled are few, they look; else the grids are walked side by side.
  walkSideBySide_ = kWalkBeside * live > moving_.items.size();
  const float cell = settled_.grid.cell();
  moving_.grid.Build(moving_.boxes, walkSideBySide_ ? cell : 0.0f);
  const float wanted = OverlapGrid::CellFor(settledSides_ + moving_.grid.sides(), all);
  const bool cellsOff = walkSideBySide_ && (wanted > kCellsOff * cell || cell > kCellsOff * wanted);
  resettle_ = cellsOff || outside_ + deadSettled_ > kResettleSlack + live / 4;
}

inline bool TriggerOverlaps::Touch(const PhysicsRecords& records, const Item& a, const Item& b) {
  if (!a.trigger && !b.trigger) return false;
  if (!a.owner && !b.owner) return false;
  if (a.owner == b.owner) return false;  // parts of one compound body never meet
  if (a.radius >= 0.0f && b.radius >= 0.0f)
    return b2Distance(a.center, b.center) - (a.radius + b.radius) < kTouching;
  return TouchWithBox(records, a.slot, b.slot);
}

bool TriggerOverlaps::TouchWithBox(const PhysicsRecords& records, int lo, int hi) {
  // Tested in slot order, so a pair's answer never depends on which side came first.
  if (lo > hi) std::swap(lo, hi);
  // Boxes are few next to circles: their Box2D shapes are made only when a pair needs them.
  const OverlapGeometry ga(records.colliders[static_cast<std::size_t>(lo)].shape);
  const OverlapGeometry gb(records.colliders[static_cast<std::size_t>(hi)].shape);
  return b2TestOverlap(&ga.shape(), 0, &gb.shape(), 0, ga.xf, gb.xf);
}

TriggerOverlaps::Pair TriggerOverlaps::PairOf(const Item& a, const Item& b) {
  if (a.registration < b.registration) return {a.registration, b.registration, a.slot, b.slot};
  return {b.registration, a.registration, b.slot, a.slot};
}

void TriggerOverlaps::SortNeighbours() {
  // A collider meets a few others at most: sorting them by insertion is the quickest.
  for (std::size_t k = 1; k < neighbours_.size(); ++k)
    for (std::size_t m = k; m > 0 && neighbours_[m - 1] > neighbours_[m]; --m)
      std::swap(neighbours_[m - 1], neighbours_[m]);
}

const TriggerOverlaps::Layer& TriggerOverlaps::OnBodies() {
  if (settledOnBodies_ == 0) return moving_;
  // Bodies are few in a park: copying the moving ones costs less than a second look-up.
  onBodies_.boxes = moving_.boxes;
  onBodies_.items = moving_.items;
  for (std::size_t k = 0; k < settled_.items.size(); ++k)
    if (settledAlive_[k] && settled_.items[k].owner) onBodies_.Add(settled_.boxes[k], settled_.items[k]);
  onBodies_.grid.Build(onBodies_.boxes);
  return onBodies_;
}

void TriggerOverlaps::FindPairs(PhysicsRecords& records) {
  Gather();
  found_.clear();
  crossed_.clear();
  // Among the moving on bodies: each pair is seen from its first item, so these come out sorted
  // while slots are in registration order, as they are until slots are reused.
  for (std::size_t i = 0; i < moving_.items.size(); ++i) {
    const Item& a = moving_.items[i];
    neighbours_.clear();
    moving_.grid.ForEachLaterNeighbour(static_cast<int>(i), [&](int j) {
      if (Touch(records, a, moving_.items[static_cast<std::size_t>(j)])) neighbours_.push_back(j);
    });
    SortNeighbours();
    for (int j : neighbours_) found_.push_back(PairOf(a, moving_.items[static_cast<std::size_t>(j)]));
  }
  // Loose colliders with those on bodies, moving or settled.
  if (!loose_.empty() && (!moving_.items.empty() || settledOnBodies_ > 0)) {
    const Layer& bodies = OnBodies();
    for (const Loose& l : loose_) {
      bodies.grid.Query(l.box, [&](int b) {
        const Item a = ItemOf(records.colliders[static_cast<std::size_t>(l.slot)], l.slot);
        const Item& item = bodies.items[static_cast<std::size_t>(b)];
        if (Touch(records, a, item)) crossed_.push_back(PairOf(a, item));
      });
    }
  }
  if (settled_.items.size() > deadSettled_) PairWithSettled(records);
  for (std::vector<Pair>* found : {&found_, &crossed_})
    if (!std::is_sorted(found->begin(), found->end())) std::sort(found->begin(), found->end());
}

void TriggerOverlaps::PairWithSettled(const PhysicsRecords& records) {
  if (walkSideBySide_) {
    // The two grids' cells are alike: walk the moving colliders' cells only and look into the
    // same cells of the settled grid.
    moving_.grid.ForEachOverlapWith(settled_.grid, [&](int m, int k) {
      if (!settledAlive_[static_cast<std::size_t>(k)]) return;
      const Item& a = moving_.items[static_cast<std::size_t>(m)];
      const Item& b = settled_.items[static_cast<std::size_t>(k)];
      if (Touch(records, a, b)) crossed_.push_back(PairOf(a, b));
    });
    return;
  }
  // Few settled colliders: each looks around itself in the moving grid.
  for (std::size_t k = 0; k < settled_.items.size(); ++k) {
    if (!settledAlive_[k]) continue;
    const Item& b = settled_.items[k];
    neighbours_.clear();
    moving_.grid.Query(settled_.boxes[k], [&](int m) {
      if (Touch(records, moving_.items[static_cast<std::size_t>(m)], b)) neighbours_.push_back(m);
    });
    SortNeighbours();
    for (int m : neighbours_) crossed_.push_back(PairOf(moving_.items[static_cast<std::size_t>(m)], b));
  }
}

void TriggerOverlaps::Merge() {
  pairs_.clear();
  auto found = found_.begin();
  auto crossed = crossed_.begin();
  auto next = [&]() -> const Pair* {
    if (found == found_.end()) return crossed == crossed_.end() ? nullptr : &*crossed++;
    if (crossed == crossed_.end() || *found < *crossed) return &*found++;
    return &*crossed++;
  };
  const Pair* fresh = next();
  for (const Pair& p : previous_) {
    if (!carries_[static_cast<std::size_t>(p.slotA)] || !carries_[static_cast<std::size_t>(p.slotB)])
      continue;
    for (; fresh && *fresh < p; fresh = next()) pairs_.push_back(*fresh);
    pairs_.push_back(p);
  }
  for (; fresh; fresh = next()) pairs_.push_back(*fresh);
}

void TriggerOverlaps::Diff(PhysicsRecords& records) {
  auto& cs = records.colliders;
  auto record = [&](int slot) -> ColliderRecord& { return cs[static_cast<std::size_t>(slot)]; };
  events_.clear();
  auto now = pairs_.begin();
  auto before = previous_.begin();
  while (now != pairs_.end() || before != previous_.end()) {
    if (before == previous_.end() || (now != pairs_.end() && *now < *before)) {
      ++record(now->slotA).pairCount;
      ++record(now->slotB).pairCount;
      Queue(records, *now++, TriggerPhase::Enter);
    } else if (now == pairs_.end() || *before < *now) {
      // A pair whose collider was disabled or destroyed ends without an exit; its record, and
      // the count there, went with it.
      const bool registeredA = StillRegistered(record(before->slotA), before->registrationA);
      const bool registeredB = StillRegistered(record(before->slotB), before->registrationB);
      if (registeredA) --record(before->slotA).pairCount;
      if (registeredB) --record(before->slotB).pairCount;
      if (registeredA && registeredB) Queue(records, *before, TriggerPhase::Exit);
      ++before;
    } else {
      if (record(now->slotA).wantsStay || record(now->slotB).wantsStay)
        Queue(records, *now, TriggerPhase::Stay);
      ++now;
      ++before;
    }
  }
  std::swap(pairs_, previous_);
}

void TriggerOverlaps::Update(PhysicsRecords& records) {
  FindPairs(records);
  Merge();
  Diff(records);
}

void TriggerOverlaps::Queue(const PhysicsRecords& records, const Pair& p, TriggerPhase phase) {
  Collider* a = records.colliders[static_cast<std::size_t>(p.slotA)].collider;
  Collider* b = records.colliders[static_cast<std::size_t>(p.slotB)].collider;
  events_.push_back({a, b, p.registrationA, p.registrationB, phase});
}

void TriggerOverlaps::TakeEvents(std::vector<TriggerEvent>& out) {
  out.clear();
  std::swap(out, events_);
}

}  // namespace engine
