/*
 * Bakes navmesh tiles from flat ground and obstacle footprints, on a few threads at once. A tile
 * passes through Recast's chain of voxels, compact field, carving, erosion, regions, outlines and
 * polygons, and ends as one block of Detour data. Threads share the input, which must not change
 * during the bake, and write to no tile but the one they have claimed. Messages and failures are
 * kept in the tile for the caller to log, and the data belongs to the tile until the caller clears
 * the pointer.
 */
#include "nav/NavTileBake.hpp"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace engine {
namespace {

// More threads than this gain little on a map's few dozen tiles and crowd out the rest of a
// loading frame.
constexpr unsigned kMaxBakeThreads = 4;

// Rounded up so that agents get at least their radius of clearance: a radius of 2.5 cells erodes
// 3.
const int kWalkableRadius = static_cast<int>(std::ceil(NavMesh::kAgentRadius / NavMesh::kCellSize));

// Keeps Recast's own complaints with the tile, for the engine log once the bake is over.
class RecastLog final : public rcContext {
public:
  // The base class is told to log, with its timers switched off.
  explicit RecastLog(TileBake& tile) : rcContext(true), tile_(tile) { enableTimer(false); }

protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string text = "Navigation bake (Recast): " +
                             std::string(msg, static_cast<std::size_t>(std::max(0, len)));
    if (category == RC_LOG_ERROR)
      tile_.errors.push_back(text);
    else if (category == RC_LOG_WARNING)
      tile_.warnings.push_back(text);
  }

private:
  TileBake& tile_;
};

// One deleter with an overload per Recast type, so that an early return from a bake frees whatever
// was allocated by then.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

rcConfig TileConfig(glm::vec2 tileMin) {
  rcConfig cfg{};
  cfg.cs = NavMesh::kCellSize;
  cfg.ch = NavMesh::kCellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  // Height rounds up and climb rounds down, so whole voxels err towards the stricter limit.
  cfg.walkableHeight = static_cast<int>(std::ceil(NavMesh::kAgentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(kNavAgentClimb / cfg.ch));
  cfg.walkableRadius = kWalkableRadius;
  // Recast takes this length in cells, hence the division of 12 metres by the cell size.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // An area in voxels: isolated patches of fewer than 64 are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = NavMesh::kTileCells;
  cfg.borderSize = NavTileBorderCells();
  // The border lies on both sides, so a border of 6 cells adds 12 to the width. The bounds below
  // are padded by the same amount to match.
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = tileMin.x - pad;
  cfg.bmin[1] = kNavFloorBelow;
  cfg.bmin[2] = tileMin.y - pad;
  cfg.bmax[0] = tileMin.x + kNavTileSize + pad;
  cfg.bmax[1] = kNavCeilingAbove;
  cfg.bmax[2] = tileMin.y + kNavTileSize + pad;
  return cfg;
}

void BakeTile(const NavBuildInput& input, TileBake& tile) {
  const int tx = tile.tx, ty = tile.ty;
  // Returns nothing, so a step can record its error and leave the bake in a single return
  // statement.
  const auto fail = [&](std::string message) {
    tile.errors.push_back(std::move(message));
    tile.failed = true;
  };
  rcConfig cfg = TileConfig(tile.min);
  RecastLog log(tile);

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail(fmt::format("Navigation bake: Recast could not allocate the voxels of tile ({}, {})", tx, ty));
  // Every input triangle is flat ground, so all are walkable; the ledge and overhang filters have
  // nothing to find on a plane and would only trim a voxel off every edge.
  const int triangleCount = static_cast<int>(input.triangles.size() / 3);
  const std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&log, input.vertices.data(), static_cast<int>(input.vertices.size() / 3),
                            input.triangles.data(), areas.data(), triangleCount, *solid,
                            cfg.walkableClimb))
    return fail(fmt::format("Navigation bake: Recast could not rasterize the ground of tile ({}, {})", tx, ty));
  RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
  if (!open || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *open))
    return fail(fmt::format("Navigation bake: Recast could not compact tile ({}, {})", tx, ty));
  // The compact field holds what the later steps need, so the voxels are freed early to keep peak
  // memory down.
  solid.reset();

  // Carved before erosion, so agents keep their radius from obstacles as from any other edge.
  std::vector<float> corners;
  for (const ObstacleFootprint* o : input.obstacles) {
    // Footprints are tested against the padded bounds, because one that lies just outside the tile
    // still affects erosion inside it. A footprint's y is the world's z.
    if (o->max.x < cfg.bmin[0] || o->min.x > cfg.bmax[0] || o->max.y < cfg.bmin[2] ||
        o->min.y > cfg.bmax[2])
      continue;
    corners.clear();
    for (glm::vec2 c : o->corners) corners.insert(corners.end(), {c.x, 0.0f, c.y});
    // The range from floor to ceiling makes the carving independent of the obstacle's height.
    rcMarkConvexPolyArea(&log, corners.data(), static_cast<int>(o->corners.size()), kNavFloorBelow,
                         kNavCeilingAbove, RC_NULL_AREA, *open);
  }
  // Layer partitioning needs no distance field and makes tidier polygons around carved fences
  // than monotone partitioning; the bake is a third quicker than with watershed regions.
  if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *open) ||
      !rcBuildLayerRegions(&log, *open, cfg.borderSize, cfg.minRegionArea))
    return fail(fmt::format("Navigation bake: Recast could not partition tile ({}, {})", tx, ty));
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&log, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail(fmt::format("Navigation bake: Recast could not trace the outlines of tile ({}, {})", tx, ty));
  // An empty tile is no failure: data stays null and failed stays false, so the caller removes the
  // old tile and puts nothing in its place.
  if (contours->nconts == 0) return;  // nothing walkable here
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys))
    return fail(fmt::format("Navigation bake: Recast could not build the polygons of tile ({}, {})", tx, ty));
  if (polys->npolys == 0) return;
  // Detour's query filter skips polygons that have no flag set, so without this no search would
  // find them.
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kNavWalkFlag;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.walkableHeight = NavMesh::kAgentHeight;
  params.walkableRadius = NavMesh::kAgentRadius;
  params.walkableClimb = kNavAgentClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // Taken from the polygon mesh and not from cfg, whose bounds still include the border that
  // Recast has cut off by now.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree speeds up box searches within a tile, such as the nearest-polygon lookup.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size))
    return fail(fmt::format("Navigation bake: Detour refused the {} polygons of tile ({}, {})", polys->npolys, tx, ty));
  // From here the tile owns the block. Detour allocated it, so it has to be released with dtFree,
  // as the destructor does.
  tile.data = data;
  tile.size = size;
}

}  // namespace

// Erosion also eats inwards from the edge of the padded field, so the border has to be wider than
// the radius for the tile proper to stay unaffected; 3 more cells give that margin.
int NavTileBorderCells() { return kWalkableRadius + 3; }

TileBake::TileBake(TileBake&& other) noexcept
    : tx(other.tx), ty(other.ty), min(other.min), data(other.data), size(other.size),
      failed(other.failed), errors(std::move(other.errors)), warnings(std::move(other.warnings)) {
  // The source must let go of the block, or both destructors would free it. This happens whenever
  // a vector of tiles grows.
  other.data = nullptr;
  other.size = 0;
}

TileBake::~TileBake() { dtFree(data); }

void BakeTiles(const NavBuildInput& input, std::vector<TileBake>& tiles) {
  // The smallest of three limits: 3 tiles on 8 cores give 3 threads, the caller and 2 helpers. The
  // core count may be reported as 0, hence the lower bound of 1. An empty list gives 0, which
  // starts no helper.
  const unsigned threads = std::min<unsigned>(
      {kMaxBakeThreads, std::max(1u, std::thread::hardware_concurrency()),
       static_cast<unsigned>(tiles.size())});
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic increment hands each index to one thread, so no tile is baked twice and a thread
    // with quick tiles simply takes more.
    for (std::size_t i = next++; i < tiles.size(); i = next++) BakeTile(input, tiles[i]);
  };
  // Declared after the counter and the lambda, so it is destroyed before them: the jthreads join
  // there, while what they refer to is still alive, and the function returns with the bake
  // complete.
  std::vector<std::jthread> helpers;
  for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
  // The calling thread bakes too, so a single tile needs no extra thread.
  work();
}

}  // namespace engine
