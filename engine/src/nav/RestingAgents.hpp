#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class NavMeshAgent;

/// The agents at rest, taken out of the crowd, in a grid over the ground plane so that a walking
/// agent finds the few it is about to reach. Resting agents do not move, so the grid changes only
/// when one falls asleep or wakes; the buckets keep their storage, so a warm park allocates
/// nothing.
class RestingAgents {
public:
  /// Empties the grid, sized for about `agents` resting at once.
  void Reset(std::size_t agents);
  /// `range` is the farthest a walker wakes it from; only for walkers that avoid others when
  /// `avoids` is false (they are woken by their own look ahead then, to steer round it in time).
  void Add(NavMeshAgent& agent, glm::vec2 at, float radius, float range, bool avoids);
  void Remove(const NavMeshAgent& agent, glm::vec2 at);
  bool empty() const { return count_ == 0; }

  /// Appends to `out` every resting agent an agent of `radius` at `at` comes within `reach` of
  /// (edge to edge), or within the resting agent's range, whichever is nearer; `avoids` tells
  /// whether the agent at `at` steers round others.
  void Near(glm::vec2 at, float radius, float reach, bool avoids,
            std::vector<NavMeshAgent*>& out) const;
  /// Appends to `out` every resting agent whose centre lies in the rectangle (min, max).
  void Within(glm::vec2 min, glm::vec2 max, std::vector<NavMeshAgent*>& out) const;

private:
  struct Entry {
    NavMeshAgent* agent;
    glm::vec2 at;
    float radius;
    float range;
    bool avoids;
    glm::ivec2 cell;
  };

  static glm::ivec2 CellOf(glm::vec2 at);
  std::vector<Entry>& BucketOf(glm::ivec2 cell);
  const std::vector<Entry>& BucketOf(glm::ivec2 cell) const;
  template <typename Visit>
  void ForCells(glm::vec2 min, glm::vec2 max, Visit visit) const;

  std::vector<std::vector<Entry>> buckets_;
  std::size_t count_ = 0;
  float widest_ = 0.0f;  // the largest radius among those added since the last Reset
  float farthestRange_ = 0.0f;  // and the largest range
  bool anyNotAvoiding_ = false;  // and whether one of them does not avoid
};

}  // namespace engine
