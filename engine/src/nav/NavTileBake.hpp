#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/nav/NavMesh.hpp"
#include "nav/NavBuildInput.hpp"

namespace engine {

inline constexpr float kNavTileSize = NavMesh::kTileCells * NavMesh::kCellSize;
// The ground is the plane y = 0; the voxel column spans a little below and above it.
inline constexpr float kNavFloorBelow = -1.0f;
inline constexpr float kNavCeilingAbove = 1.0f + NavMesh::kAgentHeight;
inline constexpr float kNavAgentClimb = 0.5f;
inline constexpr unsigned short kNavWalkFlag = 1;
/// Cells around a tile that its bake also reads, so that erosion sees obstacles across the edge.
int NavTileBorderCells();

/// One tile's Recast bake: its input and, once baked, the Detour tile data (owned here until
/// handed to a dtNavMesh, which then frees it) and what went wrong.
struct TileBake {
  int tx = 0;
  int ty = 0;
  glm::vec2 min{0.0f};  ///< the tile's corner in the ground plane
  unsigned char* data = nullptr;
  int size = 0;
  bool failed = false;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  TileBake() = default;
  TileBake(int x, int y, glm::vec2 corner) : tx(x), ty(y), min(corner) {}
  TileBake(TileBake&& other) noexcept;
  TileBake& operator=(TileBake&&) = delete;
  ~TileBake();
};

/// Bakes every tile of `tiles` from `input`, spreading them over a few threads; nothing is
/// logged here (the caller logs each tile's messages in order, on its own thread). A tile with
/// no walkable polygon ends with no data and no failure.
void BakeTiles(const NavBuildInput& input, std::vector<TileBake>& tiles);

}  // namespace engine
