/*
 * Answers the static navigation calls by passing them to the NavigationModule and its tiles.
 * Baking and the worker settings go through Get(), while the queries go through Synced(), which
 * brings an existing module up to date first and yields null when there is none. Queries snap
 * their points to the mesh and return positions at y = 0.
 */
#include "engine/nav/NavMesh.hpp"

#include <cmath>

#include "core/Finite.hpp"
#include "engine/core/Debug.hpp"
#include "nav/NavigationModule.hpp"

namespace engine {
namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// The module brought up to date, or null when nothing has used navigation yet.
NavigationModule* Synced() {
  NavigationModule* m = NavigationModule::Find();
  if (m) m->Sync();
  return m;
}

}  // namespace

bool NavMesh::Bake() { return NavigationModule::Get().Bake(); }

void NavMesh::SetWorkerThreads(int threads) { NavigationModule::Get().crowd().SetWorkers(threads); }

void NavMesh::SetAgentsForWorkerThreads(int agents) {
  NavigationModule::Get().crowd().SetAgentsForWorkers(agents);
}

int NavMesh::workerThreads() { return NavigationModule::Get().crowd().workers(); }

bool NavMesh::IsEmpty() {
  const NavigationModule* m = Synced();
  return !m || m->tiles().polygonCount() == 0;
}

bool NavMesh::SamplePosition(glm::vec3 point, float maxDistance, glm::vec3& hit) {
  const NavigationModule* m = Synced();
  if (!m || !Finite(point) || !(maxDistance >= 0.0f)) return false;
  dtPolyRef ref = 0;
  glm::vec3 found;
  if (!m->tiles().FindNearestWithin(point, maxDistance, ref, found)) return false;
  // The search covers a square, so its corners reach past the distance asked for: with maxDistance
  // 1, a point 0.9 away in both x and z is 1.27 away and is refused. `hit` is written after this
  // check, so a miss leaves it as it was.
  if (glm::length(glm::vec2(found.x - point.x, found.z - point.z)) > maxDistance) return false;
  hit = found;
  return true;
}

bool NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) {
  corners.clear();
  const NavigationModule* m = Synced();
  if (!m || !Finite(from) || !Finite(to)) return false;
  const NavMeshTiles& tiles = m->tiles();
  dtPolyRef startRef = 0, endRef = 0;
  glm::vec3 start, end;
  if (!tiles.FindNearest(from, startRef, start) || !tiles.FindNearest(to, endRef, end)) return false;
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {end.x, end.y, end.z};
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  if (dtStatusFailed(tiles.query()->findPath(startRef, endRef, s, e, &tiles.filter(), polys,
                                             &polyCount, kMaxPathPolys)) ||
      polyCount == 0)
    return false;
  // A partial path ends in the polygon nearest the goal: aim at the closest point of it.
  float goal[3] = {e[0], e[1], e[2]};
  // This also covers a route cut off at kMaxPathPolys, since its last polygon is not endRef
  // either. The polyCount test above keeps the index from being -1.
  if (polys[polyCount - 1] != endRef &&
      dtStatusFailed(tiles.query()->closestPointOnPoly(polys[polyCount - 1], e, goal, nullptr)))
    return false;
  float points[kMaxCorners * 3];
  int count = 0;
  if (dtStatusFailed(tiles.query()->findStraightPath(s, goal, polys, polyCount, points, nullptr,
                                                     nullptr, &count, kMaxCorners)))
    return false;
  for (int i = 0; i < count; ++i) corners.emplace_back(points[i * 3], 0.0f, points[i * 3 + 2]);
  return !corners.empty();
}

dtNavMesh* NavMesh::detourNavMesh() {
  const NavigationModule* m = Synced();
  // NavMeshTiles::Build frees the previous mesh, so fetch the pointer again after a bake rather
  // than keep it.
  return m ? m->tiles().mesh() : nullptr;
}

}  // namespace engine
