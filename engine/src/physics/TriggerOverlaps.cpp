#include "physics/TriggerOverlaps.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/physics/Collider.hpp"

namespace engine {
namespace {

bool CanPair(const ColliderRecord& a, const ColliderRecord& b) {
  if (!a.trigger && !b.trigger) return false;
  if (!a.owner && !b.owner) return false;
  return a.owner != b.owner;  // parts of one compound body never meet
}

bool Linked(const std::vector<int>& partners, int slot) {
  return std::find(partners.begin(), partners.end(), slot) != partners.end();
}

void Unlink(std::vector<int>& partners, int slot) {
  auto it = std::find(partners.begin(), partners.end(), slot);
  if (it == partners.end()) return;
  *it = partners.back();
  partners.pop_back();
}

}  // namespace

void TriggerOverlaps::Place(ColliderRecord& r, int slot, const PlanarShape& shape) {
  const b2AABB bounds = shape.Bounds();
  const int tree = r.owner ? kBodyTree : kStaticTree;
  if (r.proxy >= 0 && r.tree != tree) {
    trees_[r.tree].DestroyProxy(r.proxy);
    r.proxy = -1;
  }
  if (r.proxy < 0) {
    r.tree = tree;
    r.proxy = trees_[tree].CreateProxy(bounds, reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)));
  } else {
    trees_[tree].MoveProxy(r.proxy, bounds, shape.center - r.shape.center);
  }
  r.shape = shape;
  r.bounds = bounds;
  r.geometry.Set(shape);
  r.hasShape = true;
  r.moved = true;
}

bool TriggerOverlaps::QueryCallback(int proxyId) {
  const int other =
      static_cast<int>(reinterpret_cast<std::intptr_t>(queryingTree_->GetUserData(proxyId)));
  if (other == queryingSlot_) return true;
  const auto& cs = querying_->colliders;
  const ColliderRecord& a = cs[static_cast<std::size_t>(queryingSlot_)];
  const ColliderRecord& b = cs[static_cast<std::size_t>(other)];
  if (!CanPair(a, b)) return true;
  // Always test in slot order so the answer for a pair does not depend on which side asked.
  const ColliderRecord& lo = queryingSlot_ < other ? a : b;
  const ColliderRecord& hi = queryingSlot_ < other ? b : a;
  if (b2TestOverlap(&lo.geometry.shape(), 0, &hi.geometry.shape(), 0, lo.geometry.xf, hi.geometry.xf))
    found_.push_back(other);
  return true;
}

void TriggerOverlaps::Refresh(PhysicsRecords& records, int slot) {
  found_.clear();
  querying_ = &records;
  queryingSlot_ = slot;
  auto& cs = records.colliders;
  ColliderRecord& r = cs[static_cast<std::size_t>(slot)];
  for (int tree : {kBodyTree, kStaticTree}) {
    if (tree == kStaticTree && !r.owner) continue;
    queryingTree_ = &trees_[tree];
    trees_[tree].Query(this, r.bounds);
  }
  querying_ = nullptr;

  for (std::size_t i = 0; i < r.partners.size();) {
    const int p = r.partners[i];
    if (Linked(found_, p)) {
      ++i;
      continue;
    }
    Queue(records, slot, p, TriggerPhase::Exit);
    Unlink(cs[static_cast<std::size_t>(p)].partners, slot);
    r.partners[i] = r.partners.back();
    r.partners.pop_back();
  }
  for (int f : found_) {
    if (Linked(r.partners, f)) continue;
    Queue(records, slot, f, TriggerPhase::Enter);
    r.partners.push_back(f);
    cs[static_cast<std::size_t>(f)].partners.push_back(slot);
  }
}

void TriggerOverlaps::NoteStayCandidates(const PhysicsRecords& records) {
  stayCandidates_.clear();
  const auto& cs = records.colliders;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const ColliderRecord& r = cs[i];
    for (int p : r.partners)
      if (static_cast<int>(i) < p && (r.wantsStay || cs[static_cast<std::size_t>(p)].wantsStay))
        stayCandidates_.emplace_back(static_cast<int>(i), p);
  }
}

void TriggerOverlaps::QueueStays(const PhysicsRecords& records) {
  // A pair that ended in this step has left the partner lists and gets its exit instead.
  for (auto [first, second] : stayCandidates_)
    if (Linked(records.colliders[static_cast<std::size_t>(first)].partners, second))
      Queue(records, first, second, TriggerPhase::Stay);
}

void TriggerOverlaps::Update(PhysicsRecords& records) {
  NoteStayCandidates(records);
  auto& cs = records.colliders;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    ColliderRecord& r = cs[i];
    if (!r.collider || !r.moved) continue;
    if (r.hasShape) Refresh(records, static_cast<int>(i));
  }
  for (ColliderRecord& r : cs) r.moved = false;
  QueueStays(records);
}

void TriggerOverlaps::Remove(PhysicsRecords& records, int slot, bool report) {
  auto& cs = records.colliders;
  ColliderRecord& r = cs[static_cast<std::size_t>(slot)];
  for (int p : r.partners) {
    if (report) Queue(records, slot, p, TriggerPhase::Exit);
    Unlink(cs[static_cast<std::size_t>(p)].partners, slot);
  }
  r.partners.clear();
  if (r.proxy >= 0) trees_[r.tree].DestroyProxy(r.proxy);
  r.proxy = -1;
  r.hasShape = false;
}

void TriggerOverlaps::Queue(const PhysicsRecords& records, int first, int second,
                            TriggerPhase phase) {
  Collider* a = records.colliders[static_cast<std::size_t>(first)].collider;
  Collider* b = records.colliders[static_cast<std::size_t>(second)].collider;
  if (a->registration_ > b->registration_) std::swap(a, b);
  events_.push_back({a, b, a->registration_, b->registration_, phase});
}

std::vector<TriggerEvent> TriggerOverlaps::TakeEvents() {
  std::vector<TriggerEvent> out = std::move(events_);
  events_.clear();
  std::stable_sort(out.begin(), out.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
    if (x.registrationA != y.registrationA) return x.registrationA < y.registrationA;
    return x.registrationB < y.registrationB;
  });
  return out;
}

}  // namespace engine
