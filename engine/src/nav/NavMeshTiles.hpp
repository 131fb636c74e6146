#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "nav/NavBuildInput.hpp"
#include "nav/NavTileBake.hpp"

namespace engine {

/// The baked, tiled Detour navmesh and a query object on it. Tiles are built with Recast one at a
/// time, so a change to an obstacle rebuilds only the tiles its footprint touches.
class NavMeshTiles {
public:
  NavMeshTiles();
  ~NavMeshTiles();
  NavMeshTiles(const NavMeshTiles&) = delete;
  NavMeshTiles& operator=(const NavMeshTiles&) = delete;

  /// Replaces the mesh with one baked from `input`. False (the mesh is then empty) when there is
  /// no ground, the ground is too large, or Recast or Detour fails; failures are logged.
  bool Build(const NavBuildInput& input);
  void Clear();
  /// Marks for rebuild every tile whose bake reads the rectangle (min, max) of the ground plane.
  void MarkDirty(glm::vec2 min, glm::vec2 max);
  bool hasDirtyTiles() const { return anyDirty_; }
  /// Rebuilds the tiles marked dirty from `input` (which must hold the ground of the last Build).
  /// `rebuiltMin` and `rebuiltMax` get the ground-plane rectangle the rebuilt tiles cover.
  void RebuildDirty(const NavBuildInput& input, glm::vec2& rebuiltMin, glm::vec2& rebuiltMax);

  /// Null while the mesh is empty.
  dtNavMesh* mesh() const { return mesh_; }
  const dtNavMeshQuery* query() const { return mesh_ ? query_ : nullptr; }
  const dtQueryFilter& filter() const { return filter_; }
  int polygonCount() const;

  /// The polygon and point of the mesh nearest `point`, looking first close by and then across the
  /// whole mesh. False when the mesh is empty.
  bool FindNearest(glm::vec3 point, dtPolyRef& ref, glm::vec3& nearest) const;
  /// As FindNearest, but only within `halfExtent` metres in x and z.
  bool FindNearestWithin(glm::vec3 point, float halfExtent, dtPolyRef& ref,
                         glm::vec3& nearest) const;

private:
  // Bakes `tiles` and swaps them into the mesh; false when any failed (all is logged).
  bool BuildTiles(const NavBuildInput& input, std::vector<TileBake>& tiles);
  glm::vec2 TileCorner(int tx, int ty) const;

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  glm::vec2 origin_{0.0f};
  int tilesX_ = 0;
  int tilesY_ = 0;
  float farExtent_ = 0.0f;
  std::vector<char> dirty_;
  bool anyDirty_ = false;
};

}  // namespace engine
