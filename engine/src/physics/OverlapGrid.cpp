#include "physics/OverlapGrid.hpp"

#include <algorithm>

namespace engine {
namespace {

// A box over more cells than this is tested against every other box instead.
constexpr std::int64_t kMostCellsPerBox = 16;
// Cells are this many times the mean box side: most boxes then cover one to four cells.
constexpr float kCellPerSide = 2.0f;
constexpr float kSmallestCell = 0.01f;
// Cell coordinates stay well inside int32 for any finite position.
constexpr float kFarthestCell = 1.0e9f;

std::int32_t CellCoordinate(float metres, float inverseCell) {
  // Rounds down by hand: without SSE4.1 std::floor is a long sequence, and this runs a few
  // times per collider per step.
  const float cell = std::clamp(metres * inverseCell, -kFarthestCell, kFarthestCell);
  const auto truncated = static_cast<std::int32_t>(cell);
  return truncated - (cell < static_cast<float>(truncated) ? 1 : 0);
}

}  // namespace

float OverlapGrid::SumOfSides(const std::vector<b2AABB>& boxes) {
  float sides = 0.0f;
  for (const b2AABB& b : boxes) {
    const b2Vec2 size = b.upperBound - b.lowerBound;
    sides += std::max(size.x, size.y);
  }
  return sides;
}

float OverlapGrid::CellFor(float sides, std::size_t boxes) {
  if (boxes == 0) return 1.0f;
  return std::max(kCellPerSide * sides / static_cast<float>(boxes), kSmallestCell);
}

OverlapGrid::Span OverlapGrid::CellsOf(const b2AABB& box) const {
  return {CellCoordinate(box.lowerBound.x, inverseCell_), CellCoordinate(box.lowerBound.y, inverseCell_),
          CellCoordinate(box.upperBound.x, inverseCell_), CellCoordinate(box.upperBound.y, inverseCell_)};
}

bool OverlapGrid::Owns(const Ref& cell, const b2AABB& a, const b2AABB& b) const {
  return cell.cx == CellCoordinate(std::max(a.lowerBound.x, b.lowerBound.x), inverseCell_) &&
         cell.cy == CellCoordinate(std::max(a.lowerBound.y, b.lowerBound.y), inverseCell_);
}

void OverlapGrid::LayOut(std::size_t refs, std::uint32_t hashedTable) {
  std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  for (const Span& s : spans_) {
    if (s.x1 < s.x0) continue;
    if (x1 < x0) {
      x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;
      continue;
    }
    x0 = std::min<std::int64_t>(x0, s.x0), y0 = std::min<std::int64_t>(y0, s.y0);
    x1 = std::max<std::int64_t>(x1, s.x1), y1 = std::max<std::int64_t>(y1, s.y1);
  }
  const std::int64_t cells = (x1 - x0 + 1) * (y1 - y0 + 1);
  dense_ = cells <= static_cast<std::int64_t>(std::max<std::size_t>(hashedTable, 4 * refs));
  if (dense_) {
    originX_ = static_cast<std::int32_t>(x0);
    originY_ = static_cast<std::int32_t>(y0);
    width_ = static_cast<std::int32_t>(x1 - x0 + 1);
    height_ = static_cast<std::int32_t>(y1 - y0 + 1);
    mask_ = static_cast<std::uint32_t>(std::max<std::int64_t>(cells, 1)) - 1;  // bucket count - 1
  } else {
    mask_ = hashedTable - 1;
  }
}

void OverlapGrid::Build(const std::vector<b2AABB>& boxes, float cell) {
  boxes_ = &boxes;
  sides_ = SumOfSides(boxes);
  cell_ = cell > 0.0f ? cell : CellFor(sides_, boxes.size());
  inverseCell_ = 1.0f / cell_;

  spans_.resize(boxes.size());
  large_.clear();
  std::size_t total = 0;
  if (!boxes.empty()) bounds_ = boxes.front();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    bounds_.Combine(boxes[i]);
    Span s = CellsOf(boxes[i]);
    const std::int64_t cells = static_cast<std::int64_t>(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1);
    if (cells > kMostCellsPerBox) {
      s.x1 = s.x0 - 1;  // marks it large
      large_.push_back(static_cast<int>(i));
    } else {
      total += static_cast<std::size_t>(cells);
    }
    spans_[i] = s;
  }

  std::uint32_t table = 16;
  while (table < 2 * total) table *= 2;
  LayOut(total, table);
  // Counting sort by bucket: count, sum to bucket ends, then fill each bucket from its end.
  starts_.assign(static_cast<std::size_t>(mask_) + 2, 0);
  for (const Span& s : spans_)
    for (std::int32_t cy = s.y0; cy <= s.y1; ++cy)
      for (std::int32_t cx = s.x0; cx <= s.x1; ++cx) ++starts_[Bucket(cx, cy)];
  std::uint32_t sum = 0;
  for (std::uint32_t& start : starts_) {
    sum += start;
    start = sum;
  }
  refs_.resize(total);
  for (std::size_t i = 0; i < spans_.size(); ++i) {
    const Span& s = spans_[i];
    for (std::int32_t cy = s.y0; cy <= s.y1; ++cy)
      for (std::int32_t cx = s.x0; cx <= s.x1; ++cx)
        refs_[--starts_[Bucket(cx, cy)]] = {cx, cy, static_cast<int>(i)};
  }
}

}  // namespace engine
