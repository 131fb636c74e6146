#include "nav/RestingAgents.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Metres; about the distance at which a walking agent starts to care about one standing.
constexpr float kCellSize = 4.0f;
constexpr std::size_t kMinBuckets = 64;

// std::floor for a position on the ground, without the library's sequence for any float: the
// truncation, one lower below zero where it cut something off.
int Floor(float v) {
  const int cut = static_cast<int>(v);
  return v < static_cast<float>(cut) ? cut - 1 : cut;
}

}  // namespace

void RestingAgents::Reset(std::size_t agents) {
  const std::size_t buckets = std::bit_ceil(std::max(agents, kMinBuckets));
  if (buckets_.size() != buckets) buckets_.resize(buckets);
  for (std::vector<Entry>& b : buckets_) b.clear();
  count_ = 0;
  widest_ = 0.0f;
  farthestRange_ = 0.0f;
  anyNotAvoiding_ = false;
}

glm::ivec2 RestingAgents::CellOf(glm::vec2 at) {
  return glm::ivec2(Floor(at.x / kCellSize), Floor(at.y / kCellSize));
}

std::vector<RestingAgents::Entry>& RestingAgents::BucketOf(glm::ivec2 cell) {
  return const_cast<std::vector<Entry>&>(std::as_const(*this).BucketOf(cell));
}

const std::vector<RestingAgents::Entry>& RestingAgents::BucketOf(glm::ivec2 cell) const {
  const auto x = static_cast<unsigned>(cell.x) * 73856093u;
  const auto y = static_cast<unsigned>(cell.y) * 19349663u;
  return buckets_[(x ^ y) & (buckets_.size() - 1)];
}

void RestingAgents::Add(NavMeshAgent& agent, glm::vec2 at, float radius, float range,
                        bool avoids) {
  if (buckets_.empty()) Reset(kMinBuckets);
  const glm::ivec2 cell = CellOf(at);
  BucketOf(cell).push_back({&agent, at, radius, range, avoids, cell});
  ++count_;
  widest_ = std::max(widest_, radius);
  farthestRange_ = std::max(farthestRange_, range);
  anyNotAvoiding_ |= !avoids;
}

void RestingAgents::Remove(const NavMeshAgent& agent, glm::vec2 at) {
  if (buckets_.empty()) return;
  // Needs the position given to Add; one in another cell may lead to the wrong bucket, and the
  // agent would stay listed.
  std::vector<Entry>& bucket = BucketOf(CellOf(at));
  const auto it =
      std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return e.agent == &agent; });
  if (it == bucket.end()) return;
  *it = bucket.back();
  bucket.pop_back();
  --count_;
}

template <typename Visit>
void RestingAgents::ForCells(glm::vec2 min, glm::vec2 max, Visit visit) const {
  const glm::ivec2 lo = CellOf(min);
  const glm::ivec2 hi = CellOf(max);
  for (int z = lo.y; z <= hi.y; ++z)
    for (int x = lo.x; x <= hi.x; ++x) {
      const glm::ivec2 cell(x, z);
      // Different cells can share a bucket; the cell check keeps an entry from being visited twice
      // or for a cell it is not in.
      for (const Entry& e : BucketOf(cell))
        if (e.cell == cell) visit(e);
    }
}

void RestingAgents::Near(glm::vec2 at, float radius, float reach, bool avoids,
                         std::vector<NavMeshAgent*>& out) const {
  if (count_ == 0) return;
  const float ahead = radius + widest_ + reach;
  // Where no resting agent is woken from farther than its range, the search need not look past
  // the largest of them (a half second for those that avoid, a step for those that do not).
  const bool capped = !avoids || !anyNotAvoiding_;
  const float farthest = capped ? std::min(ahead, farthestRange_) : ahead;
  ForCells(at - glm::vec2(farthest), at + glm::vec2(farthest), [&](const Entry& e) {
    const float look = radius + e.radius + reach;
    const float within = avoids && !e.avoids ? look : std::min(look, e.range);
    const glm::vec2 d = e.at - at;
    if (glm::dot(d, d) < within * within) out.push_back(e.agent);
  });
}

void RestingAgents::Within(glm::vec2 min, glm::vec2 max, std::vector<NavMeshAgent*>& out) const {
  if (count_ == 0) return;
  // A rebuilt area can span the whole park: walk the buckets instead when that is shorter.
  const glm::vec2 cells = (max - min) / kCellSize + glm::vec2(1.0f);
  // A 40 m square counts as 11 x 11 = 121 cells, so with 64 buckets the buckets are walked.
  if (cells.x * cells.y > static_cast<float>(buckets_.size())) {
    for (const std::vector<Entry>& b : buckets_)
      for (const Entry& e : b)
        if (e.at.x >= min.x && e.at.x <= max.x && e.at.y >= min.y && e.at.y <= max.y)
          out.push_back(e.agent);
    return;
  }
  ForCells(min, max, [&](const Entry& e) {
    if (e.at.x >= min.x && e.at.x <= max.x && e.at.y >= min.y && e.at.y <= max.y)
      out.push_back(e.agent);
  });
}

}  // namespace engine
