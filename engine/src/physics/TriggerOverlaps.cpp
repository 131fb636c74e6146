#include "physics/TriggerOverlaps.hpp"

#include <algorithm>

#include "engine/physics/Collider.hpp"

namespace engine {
namespace {

// What b2TestOverlap counts as touching.
constexpr float kTouching = 10.0f * b2_epsilon;

bool StillRegistered(const ColliderRecord& r, std::uint64_t registration) {
  return r.collider && r.registration == registration;
}

}  // namespace

void TriggerOverlaps::Place(ColliderRecord& r, const PlanarShape& shape) {
  r.shape = shape;
  r.bounds = shape.Bounds();
  r.hasShape = true;
}

void TriggerOverlaps::GatherItems(const PhysicsRecords& records) {
  const auto& cs = records.colliders;
  boxes_.clear();
  items_.clear();
  slots_.clear();
  triggerBoxes_.clear();
  triggerItems_.clear();
  std::size_t kept = 0;
  for (const Registered& entry : order_) {
    const ColliderRecord& r = cs[static_cast<std::size_t>(entry.slot)];
    if (!StillRegistered(r, entry.registration)) continue;
    order_[kept++] = entry;
    if (!r.hasShape) continue;
    const bool circle = r.shape.kind == PlanarShape::Kind::Circle;
    if (r.trigger) {
      triggerBoxes_.push_back(r.bounds);
      triggerItems_.push_back(static_cast<int>(items_.size()));
    }
    boxes_.push_back(r.bounds);
    items_.push_back({r.shape.center, circle ? r.shape.radius : -1.0f, r.trigger, r.owner,
                      entry.registration});
    slots_.push_back(entry.slot);
  }
  order_.resize(kept);
}

inline bool TriggerOverlaps::Touch(const PhysicsRecords& records, int i, int j) const {
  const Item& a = items_[static_cast<std::size_t>(i)];
  const Item& b = items_[static_cast<std::size_t>(j)];
  if (!a.trigger && !b.trigger) return false;
  if (!a.owner && !b.owner) return false;
  if (a.owner == b.owner) return false;  // parts of one compound body never meet
  if (a.radius >= 0.0f && b.radius >= 0.0f)
    return b2Distance(a.center, b.center) - (a.radius + b.radius) < kTouching;
  return TouchWithBox(records, slots_[static_cast<std::size_t>(i)], slots_[static_cast<std::size_t>(j)]);
}

bool TriggerOverlaps::TouchWithBox(const PhysicsRecords& records, int lo, int hi) {
  // Tested in slot order, so a pair's answer never depends on which side came first.
  if (lo > hi) std::swap(lo, hi);
  // Boxes are few next to circles: their Box2D shapes are made only when a pair needs them.
  const OverlapGeometry ga(records.colliders[static_cast<std::size_t>(lo)].shape);
  const OverlapGeometry gb(records.colliders[static_cast<std::size_t>(hi)].shape);
  return b2TestOverlap(&ga.shape(), 0, &gb.shape(), 0, ga.xf, gb.xf);
}

void TriggerOverlaps::FindPairs(const PhysicsRecords& records) {
  GatherItems(records);
  triggerGrid_.Build(triggerBoxes_);
  queryGridStale_ = true;
  pairs_.clear();
  // Every pair has a trigger in it: a trigger looks for later triggers, a solid collider for
  // any trigger. Items are in registration order, so pairs come out sorted unless a solid
  // collider met a trigger registered before it.
  bool sorted = true;
  int triggerIndex = 0;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    neighbours_.clear();
    auto offer = [&](int t) {
      const int j = triggerItems_[static_cast<std::size_t>(t)];
      if (j != i && Touch(records, i, j)) neighbours_.push_back(j);
    };
    if (items_[static_cast<std::size_t>(i)].trigger)
      triggerGrid_.ForEachLaterNeighbour(triggerIndex++, offer);
    else
      triggerGrid_.Query(boxes_[static_cast<std::size_t>(i)], offer);
    // A collider meets a few others at most: sorting them by insertion is the quickest.
    for (std::size_t k = 1; k < neighbours_.size(); ++k)
      for (std::size_t m = k; m > 0 && neighbours_[m - 1] > neighbours_[m]; --m)
        std::swap(neighbours_[m - 1], neighbours_[m]);
    for (int j : neighbours_) {
      const auto lo = static_cast<std::size_t>(std::min(i, j));
      const auto hi = static_cast<std::size_t>(std::max(i, j));
      sorted = sorted && j > i;
      pairs_.push_back({items_[lo].registration, items_[hi].registration, slots_[lo], slots_[hi]});
    }
  }
  if (!sorted) std::sort(pairs_.begin(), pairs_.end());
}

void TriggerOverlaps::Diff(PhysicsRecords& records) {
  auto& cs = records.colliders;
  auto record = [&](int slot) -> ColliderRecord& { return cs[static_cast<std::size_t>(slot)]; };
  events_.clear();
  auto now = pairs_.begin();
  auto before = previous_.begin();
  while (now != pairs_.end() || before != previous_.end()) {
    if (before == previous_.end() || (now != pairs_.end() && *now < *before)) {
      Queue(records, *now++, TriggerPhase::Enter);
    } else if (now == pairs_.end() || *before < *now) {
      // A pair whose collider was disabled or destroyed ends without an exit.
      if (StillRegistered(record(before->slotA), before->registrationA) &&
          StillRegistered(record(before->slotB), before->registrationB))
        Queue(records, *before, TriggerPhase::Exit);
      ++before;
    } else {
      if (record(now->slotA).wantsStay || record(now->slotB).wantsStay)
        Queue(records, *now, TriggerPhase::Stay);
      ++now;
      ++before;
    }
  }
  for (ColliderRecord& r : cs) r.pairCount = 0;
  for (const Pair& p : pairs_) {
    ++record(p.slotA).pairCount;
    ++record(p.slotB).pairCount;
  }
  std::swap(pairs_, previous_);
}

void TriggerOverlaps::Update(PhysicsRecords& records) {
  FindPairs(records);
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
