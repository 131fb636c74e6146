#pragma once
#include <glm/glm.hpp>

#include <vector>

class dtNavMesh;

namespace engine {

/// The scene's navigation mesh, baked with Recast from the enabled NavWalkable ground minus the
/// NavObstacle footprints. It is tiled, so an obstacle that appears, moves or disappears only
/// rebuilds the tiles it touches.
///
/// Bake settings: voxels of kCellSize metres (a quarter metre resolves the half-metre agent
/// radius exactly and keeps a 100 x 100 m park at 400 x 400 cells), tiles of kTileCells cells.
class NavMesh {
public:
  static constexpr float kCellSize = 0.25f;
  static constexpr float kCellHeight = 0.25f;
  /// Every agent keeps this many metres from walls, obstacles and the edge of the ground.
  static constexpr float kAgentRadius = 0.5f;
  static constexpr float kAgentHeight = 2.0f;
  static constexpr int kTileCells = 80;

  /// Bakes now from the walkables and obstacles of the loaded scenes (normally done lazily at the
  /// next fixed step after they change). False when the navmesh came out empty; the reason is
  /// logged as an error when something in the scene needs navigation.
  static bool Bake();
  /// True when the navmesh has no walkable polygon (nothing baked yet counts as empty).
  static bool IsEmpty();
  /// The navmesh point nearest `point` in the ground plane, if one lies within `maxDistance`
  /// metres.
  static bool SamplePosition(glm::vec3 point, float maxDistance, glm::vec3& hit);
  /// The corners of the shortest path from `from` to `to` (both moved onto the navmesh first),
  /// start and end included. False, with `corners` empty, when either end is off the navmesh;
  /// a path that cannot reach `to` ends at the nearest reachable point.
  static bool CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners);
  /// Threads the agents' step may use, the calling one included: 1 to 4, or 0 (the default) for
  /// one per core beyond the first, up to 4. Agents move the same whatever the number; the
  /// setting holds until Application::Reset.
  static void SetWorkerThreads(int threads);
  static int workerThreads();
  /// The fewest walking agents, each avoiding one counting twice, whose step is shared among
  /// those threads, or 0 (the default) for 500: below it the agents step on the calling
  /// thread, where they take less time than handed out. Holds until Application::Reset.
  static void SetAgentsForWorkerThreads(int agents);
  /// The Detour mesh, for direct Detour queries and crowds of one's own (tools, benchmarks); not
  /// to be changed. Owned by the navigation module; valid until the next bake or
  /// Application::Reset; null while empty.
  static dtNavMesh* detourNavMesh();
};

}  // namespace engine
