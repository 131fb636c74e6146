#pragma once
#include <box2d/b2_collision.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

/// A uniform grid over boxes in the plane, rebuilt from scratch whenever asked and filled by a
/// counting sort, so a warm grid allocates nothing. Cells are laid out densely over the boxes'
/// extent, or hashed into a table sized to the boxes when they are spread too thinly for that.
/// The cell size follows the boxes' typical size, so a box covers a few cells and a cell holds a
/// few boxes whatever the park's scale. Boxes spanning too many cells are kept aside and tested
/// against every other box. Results depend only on the boxes and their order.
class OverlapGrid {
public:
  /// Replaces the grid's contents with `boxes`; items are their indices. Cells are `cell` wide
  /// when that is given (another grid's, so that the two can be walked side by side), else they
  /// follow the boxes' typical size.
  void Build(const std::vector<b2AABB>& boxes, float cell = 0.0f);
  /// The width of this grid's cells, and the sum of its boxes' longer sides.
  float cell() const { return cell_; }
  float sides() const { return sides_; }
  /// The sum of the boxes' longer sides, and the cell width that many boxes of that sum call for.
  static float SumOfSides(const std::vector<b2AABB>& boxes);
  static float CellFor(float sides, std::size_t boxes);

  /// Calls `visit(j)` once for every item j after `item` whose box overlaps its box, in no set
  /// order: over all items, every overlapping pair is seen once.
  template <class Visit>
  void ForEachLaterNeighbour(int item, Visit visit) const;

  /// Calls `visit(i)` once for every item whose box overlaps `box`, in no set order.
  template <class Visit>
  void Query(const b2AABB& box, Visit visit) const;

  /// Calls `visit(mine, theirs)` once for every item here and item of `other` whose boxes
  /// overlap, in no set order. Both grids must have cells of the same width: the walk goes
  /// through this grid's cells and looks into the same cell of the other.
  template <class Visit>
  void ForEachOverlapWith(const OverlapGrid& other, Visit visit) const;

private:
  struct Ref {
    std::int32_t cx, cy;  // the cell
    int item;
  };
  struct Span {
    std::int32_t x0, y0, x1, y1;
  };

  Span CellsOf(const b2AABB& box) const;
  /// Chooses the dense layout when the boxes' cells fit a table a few times their number.
  void LayOut(std::size_t refs, std::uint32_t hashedTable);
  std::uint32_t Bucket(std::int32_t cx, std::int32_t cy) const;
  /// The bucket of a cell that may lie outside the dense layout; false when it does.
  bool BucketOf(std::int32_t cx, std::int32_t cy, std::uint32_t& bucket) const;
  static bool Overlap(const b2AABB& a, const b2AABB& b);
  bool IsLarge(int item) const { return spans_[static_cast<std::size_t>(item)].x1 < spans_[static_cast<std::size_t>(item)].x0; }
  /// The cell holding the lower corner of the two boxes' overlap: where their pair is reported.
  bool Owns(const Ref& cell, const b2AABB& a, const b2AABB& b) const;

  const std::vector<b2AABB>* boxes_ = nullptr;
  b2AABB bounds_{};  // of all the boxes; meaningless while there are none
  float cell_ = 1.0f, inverseCell_ = 1.0f, sides_ = 0.0f;
  bool dense_ = true;
  std::int32_t originX_ = 0, originY_ = 0, width_ = 1, height_ = 1;  // dense layout
  std::uint32_t mask_ = 0;                              // hashed layout: table size - 1
  std::vector<std::uint32_t> starts_;      // per bucket, into refs_ (one more entry at the end)
  std::vector<Ref> refs_;                  // by bucket, and in a bucket by falling item
  std::vector<Span> spans_;                // per item; empty span for large items
  std::vector<int> large_;                 // items kept out of the cells
  mutable std::vector<std::uint32_t> seen_;  // per item: the query that last reported it
  mutable std::uint32_t query_ = 0;
};

inline std::uint32_t OverlapGrid::Bucket(std::int32_t cx, std::int32_t cy) const {
  if (dense_) return static_cast<std::uint32_t>((cx - originX_) + (cy - originY_) * width_);
  const std::uint32_t h =
      static_cast<std::uint32_t>(cx) * 0x9E3779B1u + static_cast<std::uint32_t>(cy) * 0x85EBCA77u;
  return (h ^ (h >> 16)) & mask_;
}

inline bool OverlapGrid::BucketOf(std::int32_t cx, std::int32_t cy, std::uint32_t& bucket) const {
  if (dense_ && (cx < originX_ || cy < originY_ || cx >= originX_ + width_ || cy >= originY_ + height_))
    return false;
  bucket = Bucket(cx, cy);
  return true;
}

inline bool OverlapGrid::Overlap(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
         a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

template <class Visit>
void OverlapGrid::ForEachLaterNeighbour(int item, Visit visit) const {
  const std::vector<b2AABB>& boxes = *boxes_;
  const b2AABB& box = boxes[static_cast<std::size_t>(item)];
  if (IsLarge(item)) {
    for (std::size_t other = static_cast<std::size_t>(item) + 1; other < boxes.size(); ++other)
      if (Overlap(box, boxes[other])) visit(static_cast<int>(other));
    return;
  }
  for (int l : large_)
    if (l > item && Overlap(box, boxes[static_cast<std::size_t>(l)])) visit(l);
  const Span& s = spans_[static_cast<std::size_t>(item)];
  for (std::int32_t cy = s.y0; cy <= s.y1; ++cy) {
    for (std::int32_t cx = s.x0; cx <= s.x1; ++cx) {
      const std::uint32_t bucket = Bucket(cx, cy);
      for (std::uint32_t i = starts_[bucket]; i < starts_[bucket + 1]; ++i) {
        const Ref& r = refs_[i];
        if (r.item <= item) break;  // the rest of the bucket comes before this item
        if (r.cx != cx || r.cy != cy) continue;  // another cell hashed alike
        const b2AABB& other = boxes[static_cast<std::size_t>(r.item)];
        if (Overlap(box, other) && Owns(r, box, other)) visit(r.item);
      }
    }
  }
}

template <class Visit>
void OverlapGrid::Query(const b2AABB& box, Visit visit) const {
  // Most boxes asked about in a park lie away from the few colliders on bodies: turned away here.
  if (!boxes_ || boxes_->empty() || !Overlap(box, bounds_)) return;
  const std::vector<b2AABB>& boxes = *boxes_;
  if (seen_.size() < boxes.size()) seen_.resize(boxes.size(), 0);
  ++query_;
  auto offer = [&](int item) {
    if (seen_[static_cast<std::size_t>(item)] == query_) return;
    seen_[static_cast<std::size_t>(item)] = query_;
    if (Overlap(box, boxes[static_cast<std::size_t>(item)])) visit(item);
  };
  for (int l : large_) offer(l);
  if (refs_.empty()) return;
  Span s = CellsOf(box);
  if (dense_) {
    s.x0 = std::max(s.x0, originX_), s.y0 = std::max(s.y0, originY_);
    s.x1 = std::min(s.x1, originX_ + width_ - 1), s.y1 = std::min(s.y1, originY_ + height_ - 1);
    if (s.x1 < s.x0 || s.y1 < s.y0) return;
  }
  // A query box far bigger than the cells would walk many empty cells: look at every item.
  if (static_cast<std::int64_t>(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > static_cast<std::int64_t>(refs_.size())) {
    for (std::size_t i = 0; i < boxes.size(); ++i) offer(static_cast<int>(i));
    return;
  }
  for (std::int32_t cy = s.y0; cy <= s.y1; ++cy) {
    for (std::int32_t cx = s.x0; cx <= s.x1; ++cx) {
      const std::uint32_t bucket = Bucket(cx, cy);
      for (std::uint32_t i = starts_[bucket]; i < starts_[bucket + 1]; ++i)
        if (refs_[i].cx == cx && refs_[i].cy == cy) offer(refs_[i].item);
    }
  }
}

template <class Visit>
void OverlapGrid::ForEachOverlapWith(const OverlapGrid& other, Visit visit) const {
  if (!boxes_ || !other.boxes_) return;
  const std::vector<b2AABB>& mine = *boxes_;
  const std::vector<b2AABB>& theirs = *other.boxes_;
  // Large items are in no cell: they meet the other side's items one by one.
  for (int l : large_)
    for (std::size_t j = 0; j < theirs.size(); ++j)
      if (Overlap(mine[static_cast<std::size_t>(l)], theirs[j])) visit(l, static_cast<int>(j));
  for (int l : other.large_)
    for (std::size_t i = 0; i < mine.size(); ++i)
      if (!IsLarge(static_cast<int>(i)) && Overlap(mine[i], theirs[static_cast<std::size_t>(l)]))
        visit(static_cast<int>(i), l);
  if (other.refs_.empty()) return;
  // A pair is reported in the one cell where its overlap begins, which both boxes cover.
  for (const Ref& r : refs_) {
    std::uint32_t bucket = 0;
    if (!other.BucketOf(r.cx, r.cy, bucket)) continue;
    const b2AABB& box = mine[static_cast<std::size_t>(r.item)];
    for (std::uint32_t i = other.starts_[bucket]; i < other.starts_[bucket + 1]; ++i) {
      const Ref& o = other.refs_[i];
      if (o.cx != r.cx || o.cy != r.cy) continue;  // another cell hashed alike
      const b2AABB& theirBox = theirs[static_cast<std::size_t>(o.item)];
      if (Overlap(box, theirBox) && Owns(r, box, theirBox)) visit(r.item, o.item);
    }
  }
}

}  // namespace engine
