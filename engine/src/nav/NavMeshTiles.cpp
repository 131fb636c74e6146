/*
 * Owns the Detour navmesh as a grid of square tiles, together with the query that searches it.
 * Build sizes the grid from the ground's bounds and bakes every tile; later, MarkDirty flags the
 * tiles a changed area touches and RebuildDirty bakes just those. Both go through BuildTiles,
 * which swaps baked tiles into the mesh. A null mesh_ means there is no navmesh, and the methods
 * that read it check for that.
 */
#include "nav/NavMeshTiles.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {
namespace {

constexpr float kTileSize = kNavTileSize;
constexpr float kFloorBelow = kNavFloorBelow;
constexpr float kCeilingAbove = kNavCeilingAbove;
constexpr int kTileQueryNodes = 2048;
// Detour packs tile, polygon and salt into 32-bit references; 22 bits go to tile and polygon.
constexpr int kTileAndPolyBits = 22;
// At 14 tile bits, 8 of the 22 remain for polygons: 16384 tiles of up to 256 polygons. The other
// 10 bits are the fewest Detour accepts for the salt.
constexpr int kMaxTileBits = 14;

int Log2Ceil(int v) {
  // Smallest number of bits whose power of two reaches v: 1 gives 0, 5 gives 3, 8 gives 3.
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

}  // namespace

NavMeshTiles::NavMeshTiles() : query_(dtAllocNavMeshQuery()) {}

NavMeshTiles::~NavMeshTiles() {
  Clear();
  dtFreeNavMeshQuery(query_);
}

void NavMeshTiles::Clear() {
  dtFreeNavMesh(mesh_);
  // Nulling the pointer keeps later calls off the freed mesh. The query object outlives it and is
  // bound to the new mesh by the next Build.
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
  // Bits the tiles do not need go to polygons: 5 tiles take 3 bits, so there are 8 tile slots and
  // 19 bits, or 524288 polygons, per tile.
  params.maxPolys = 1 << (kTileAndPolyBits - tileBits);
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    Debug::LogError("Navigation bake: Detour could not set up a navmesh of {} tiles", params.maxTiles);
    Clear();
    return false;
  }
  if (dtStatusFailed(query_->init(mesh_, kTileQueryNodes))) {
    Debug::LogError("Navigation bake: Detour could not set up its navmesh query");
    Clear();
    return false;
  }
  dirty_.assign(static_cast<std::size_t>(tilesX_ * tilesY_), 0);
  std::vector<TileBake> tiles;
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) tiles.emplace_back(tx, ty, TileCorner(tx, ty));
  // One failed tile discards the whole mesh here, unlike in RebuildDirty, which keeps the rest.
  if (!BuildTiles(input, tiles)) {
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
  const float reach = static_cast<float>(NavTileBorderCells()) * NavMesh::kCellSize;
  // Clamping keeps the indices inside the grid. A box wholly outside it, border included, leaves
  // the first index above the last, so the loops mark nothing.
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

void NavMeshTiles::RebuildDirty(const NavBuildInput& input, glm::vec2& rebuiltMin,
                                glm::vec2& rebuiltMax) {
  // Starts as an inside-out box, so that the first tile sets both corners. If no tile was dirty it
  // stays inside out, with min above max.
  rebuiltMin = glm::vec2(std::numeric_limits<float>::max());
  rebuiltMax = -rebuiltMin;
  if (!mesh_) return;
  anyDirty_ = false;
  std::vector<TileBake> tiles;
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) {
      char& flag = dirty_[static_cast<std::size_t>(ty * tilesX_ + tx)];
      if (!flag) continue;
      // Cleared before the bake, so a tile that fails is not tried again until something marks it
      // dirty.
      flag = 0;
      tiles.emplace_back(tx, ty, TileCorner(tx, ty));
      rebuiltMin = glm::min(rebuiltMin, TileCorner(tx, ty));
      rebuiltMax = glm::max(rebuiltMax, TileCorner(tx, ty) + glm::vec2(kTileSize));
    }
  // A tile that fails is left out (its area unwalkable) and logged; the rest of the mesh stands.
  BuildTiles(input, tiles);
}

glm::vec2 NavMeshTiles::TileCorner(int tx, int ty) const {
  return origin_ + glm::vec2(tx, ty) * kNavTileSize;
}

bool NavMeshTiles::BuildTiles(const NavBuildInput& input, std::vector<TileBake>& tiles) {
  BakeTiles(input, tiles);
  bool ok = true;
  for (TileBake& t : tiles) {
    for (const std::string& w : t.warnings) Debug::LogWarning(w);
    for (const std::string& e : t.errors) Debug::LogError(e);
    // The old tile must go first, because Detour refuses to add a tile where one already stands. A
    // tile whose bake failed or gave no data thus leaves a hole instead of outdated ground.
    if (const dtTileRef old = mesh_->getTileRefAt(t.tx, t.ty, 0);
        old && dtStatusFailed(mesh_->removeTile(old, nullptr, nullptr))) {
      Debug::LogError("Navigation bake: Detour could not remove tile ({}, {})", t.tx, t.ty);
      ok = false;
      continue;
    }
    if (t.failed) ok = false;
    // No data without `failed` is not an error: the tile has nothing to add, and the result stays
    // true.
    if (!t.data) continue;
    if (dtStatusFailed(mesh_->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      Debug::LogError("Navigation bake: Detour could not add tile ({}, {})", t.tx, t.ty);
      ok = false;
      continue;
    }
    t.data = nullptr;  // the navmesh owns it now
  }
  return ok;
}

int NavMeshTiles::polygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh& m = *mesh_;
  int count = 0;
  // Unused tile slots have no header, so they are skipped.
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
  // Detour reports success even when the box holds no polygon, so a zero ref is the sign of a
  // miss. `nearest` is then left unwritten.
  if (dtStatusFailed(query_->findNearestPoly(centre, extents, &filter_, &ref, found)) || ref == 0)
    return false;
  nearest = glm::vec3(found[0], 0.0f, found[2]);
  return true;
}

// Adding the distance from the grid's origin lets the second box reach the whole mesh from outside
// it: a point 10 m left of ground 50 m wide searches 51 + 10 = 61 m each way, past the far edge at
// 60 m.
bool NavMeshTiles::FindNearest(glm::vec3 point, dtPolyRef& ref, glm::vec3& nearest) const {
  // The close look is cheap; the far one visits every polygon whose box it overlaps.
  return FindNearestWithin(point, 2.0f, ref, nearest) ||
         FindNearestWithin(point, farExtent_ + glm::length(glm::vec2(point.x, point.z) - origin_),
                           ref, nearest);
}

}  // namespace engine
