#include "nav/NavMeshTiles.hpp"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <memory>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {
namespace {

constexpr float kTileSize = NavMesh::kTileCells * NavMesh::kCellSize;
// The ground is the plane y = 0; the voxel column spans a little below and above it.
constexpr float kFloorBelow = -1.0f;
constexpr float kCeilingAbove = 1.0f + NavMesh::kAgentHeight;
constexpr float kAgentClimb = 0.5f;
constexpr int kQueryNodes = 2048;
constexpr unsigned short kWalkFlag = 1;
// Detour packs tile, polygon and salt into 32-bit references; 22 bits go to tile and polygon.
constexpr int kTileAndPolyBits = 22;
constexpr int kMaxTileBits = 14;

const int kWalkableRadius = static_cast<int>(std::ceil(NavMesh::kAgentRadius / NavMesh::kCellSize));
const int kBorder = kWalkableRadius + 3;

/// Passes Recast's own complaints on to the engine log.
class RecastLog final : public rcContext {
public:
  RecastLog() : rcContext(true) { enableTimer(false); }

protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string_view text(msg, static_cast<std::size_t>(std::max(0, len)));
    if (category == RC_LOG_ERROR)
      Debug::LogError("Navigation bake (Recast): {}", text);
    else if (category == RC_LOG_WARNING)
      Debug::LogWarning("Navigation bake (Recast): {}", text);
  }
};

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

int Log2Ceil(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

rcConfig TileConfig(glm::vec2 tileMin) {
  rcConfig cfg{};
  cfg.cs = NavMesh::kCellSize;
  cfg.ch = NavMesh::kCellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = static_cast<int>(std::ceil(NavMesh::kAgentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
  cfg.walkableRadius = kWalkableRadius;
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = NavMesh::kTileCells;
  cfg.borderSize = kBorder;
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = tileMin.x - pad;
  cfg.bmin[1] = kFloorBelow;
  cfg.bmin[2] = tileMin.y - pad;
  cfg.bmax[0] = tileMin.x + kTileSize + pad;
  cfg.bmax[1] = kCeilingAbove;
  cfg.bmax[2] = tileMin.y + kTileSize + pad;
  return cfg;
}

}  // namespace

NavMeshTiles::NavMeshTiles() : query_(dtAllocNavMeshQuery()) {}

NavMeshTiles::~NavMeshTiles() {
  Clear();
  dtFreeNavMeshQuery(query_);
}

void NavMeshTiles::Clear() {
  dtFreeNavMesh(mesh_);
  mesh_ = nullptr;
  tilesX_ = tilesY_ = 0;
  dirty_.clear();
  anyDirty_ = false;
}

bool NavMeshTiles::Build(const NavBuildInput& input) {
  Clear();
  if (!input.hasGround()) return false;
  const glm::vec2 extent = input.max - input.min;
  tilesX_ = std::max(1, static_cast<int>(std::ceil(extent.x / kTileSize)));
  tilesY_ = std::max(1, static_cast<int>(std::ceil(extent.y / kTileSize)));
  const int tileBits = Log2Ceil(tilesX_ * tilesY_);
  if (tileBits > kMaxTileBits) {
    Debug::LogError("Navigation bake: the walkable ground spans {:.0f} x {:.0f} m, more than the "
                    "navmesh can cover ({} tiles of {} m); the navmesh is empty",
                    extent.x, extent.y, 1 << kMaxTileBits, kTileSize);
    Clear();
    return false;
  }
  origin_ = input.min;
  farExtent_ = std::max(extent.x, extent.y) + 1.0f;

  dtNavMeshParams params{};
  params.orig[0] = origin_.x;
  params.orig[1] = kFloorBelow;
  params.orig[2] = origin_.y;
  params.tileWidth = params.tileHeight = kTileSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (kTileAndPolyBits - tileBits);
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    Debug::LogError("Navigation bake: Detour could not set up a navmesh of {} tiles", params.maxTiles);
    Clear();
    return false;
  }
  if (dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    Debug::LogError("Navigation bake: Detour could not set up its navmesh query");
    Clear();
    return false;
  }
  dirty_.assign(static_cast<std::size_t>(tilesX_ * tilesY_), 0);
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx)
      if (!BuildTile(input, tx, ty)) {
        Clear();
        return false;
      }
  if (polygonCount() == 0) {
    Debug::LogError("Navigation bake: the navmesh came out empty (ground narrower than an agent, "
                      "or covered by obstacles); agents stay still");
    Clear();
    return false;
  }
  return true;
}

void NavMeshTiles::MarkDirty(glm::vec2 min, glm::vec2 max) {
  if (!mesh_) return;
  // A tile's bake reads its border too, so footprints that far outside it matter.
  const float reach = static_cast<float>(kBorder) * NavMesh::kCellSize;
  const int x0 = std::max(0, static_cast<int>(std::floor((min.x - reach - origin_.x) / kTileSize)));
  const int y0 = std::max(0, static_cast<int>(std::floor((min.y - reach - origin_.y) / kTileSize)));
  const int x1 = std::min(tilesX_ - 1, static_cast<int>(std::floor((max.x + reach - origin_.x) / kTileSize)));
  const int y1 = std::min(tilesY_ - 1, static_cast<int>(std::floor((max.y + reach - origin_.y) / kTileSize)));
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx) {
      dirty_[static_cast<std::size_t>(ty * tilesX_ + tx)] = 1;
      anyDirty_ = true;
    }
}

void NavMeshTiles::RebuildDirty(const NavBuildInput& input) {
  if (!mesh_) return;
  anyDirty_ = false;
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) {
      char& flag = dirty_[static_cast<std::size_t>(ty * tilesX_ + tx)];
      if (!flag) continue;
      flag = 0;
      BuildTile(input, tx, ty);
    }
}

bool NavMeshTiles::BuildTile(const NavBuildInput& input, int tx, int ty) {
  if (const dtTileRef old = mesh_->getTileRefAt(tx, ty, 0)) {
    if (dtStatusFailed(mesh_->removeTile(old, nullptr, nullptr))) {
      Debug::LogError("Navigation bake: Detour could not remove tile ({}, {})", tx, ty);
      return false;
    }
  }
  const glm::vec2 tileMin = origin_ + glm::vec2(tx, ty) * kTileSize;
  rcConfig cfg = TileConfig(tileMin);
  RecastLog log;

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Debug::LogError("Navigation bake: Recast could not allocate the voxels of tile ({}, {})", tx, ty);
    return false;
  }
  // Every input triangle is flat ground, so all are walkable; the ledge and overhang filters have
  // nothing to find on a plane and would only trim a voxel off every edge.
  const int triangleCount = static_cast<int>(input.triangles.size() / 3);
  const std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&log, input.vertices.data(), static_cast<int>(input.vertices.size() / 3),
                            input.triangles.data(), areas.data(), triangleCount, *solid,
                            cfg.walkableClimb)) {
    Debug::LogError("Navigation bake: Recast could not rasterize the ground of tile ({}, {})", tx, ty);
    return false;
  }
  RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
  if (!open || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
    Debug::LogError("Navigation bake: Recast could not compact tile ({}, {})", tx, ty);
    return false;
  }
  solid.reset();

  // Carved before erosion, so agents keep their radius from obstacles as from any other edge.
  std::vector<float> corners;
  for (const ObstacleFootprint* o : input.obstacles) {
    if (o->max.x < cfg.bmin[0] || o->min.x > cfg.bmax[0] || o->max.y < cfg.bmin[2] ||
        o->min.y > cfg.bmax[2])
      continue;
    corners.clear();
    for (glm::vec2 c : o->corners) corners.insert(corners.end(), {c.x, 0.0f, c.y});
    rcMarkConvexPolyArea(&log, corners.data(), static_cast<int>(o->corners.size()), kFloorBelow,
                         kCeilingAbove, RC_NULL_AREA, *open);
  }
  if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *open) || !rcBuildDistanceField(&log, *open) ||
      !rcBuildRegions(&log, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Debug::LogError("Navigation bake: Recast could not partition tile ({}, {})", tx, ty);
    return false;
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&log, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    Debug::LogError("Navigation bake: Recast could not trace the outlines of tile ({}, {})", tx, ty);
    return false;
  }
  if (contours->nconts == 0) return true;  // nothing walkable here
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *polys)) {
    Debug::LogError("Navigation bake: Recast could not build the polygons of tile ({}, {})", tx, ty);
    return false;
  }
  if (polys->npolys == 0) return true;
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kWalkFlag;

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
  params.walkableClimb = kAgentClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Debug::LogError("Navigation bake: Detour refused the {} polygons of tile ({}, {})", polys->npolys, tx, ty);
    return false;
  }
  if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    Debug::LogError("Navigation bake: Detour could not add tile ({}, {})", tx, ty);
    return false;
  }
  return true;
}

int NavMeshTiles::polygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh& m = *mesh_;
  int count = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

bool NavMeshTiles::FindNearestWithin(glm::vec3 point, float halfExtent, dtPolyRef& ref,
                                     glm::vec3& nearest) const {
  if (!mesh_) return false;
  const float centre[3] = {point.x, 0.0f, point.z};
  const float extents[3] = {halfExtent, kCeilingAbove - kFloorBelow, halfExtent};
  float found[3];
  ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &ref, found)) || ref == 0)
    return false;
  nearest = glm::vec3(found[0], 0.0f, found[2]);
  return true;
}

bool NavMeshTiles::FindNearest(glm::vec3 point, dtPolyRef& ref, glm::vec3& nearest) const {
  // The close look is cheap; the far one visits every polygon whose box it overlaps.
  return FindNearestWithin(point, 2.0f, ref, nearest) ||
         FindNearestWithin(point, farExtent_ + glm::length(glm::vec2(point.x, point.z) - origin_),
                           ref, nearest);
}

}  // namespace engine
