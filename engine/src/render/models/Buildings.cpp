/*
 * Builds the static pieces for pens, doorways and paths, each resting on y = 0. Each model
 * function names its parts, fills them with boxes, prisms and the like in model space, and hands
 * the finished model to AddBuildings, which appends it to the caller's list. The gate and the door
 * keep their leaf in a part of its own, pivoted at the hinge, so it can turn while the frame stays
 * put.
 */
#include <array>

#include "render/models/ModelAssembler.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {
namespace {

// Fence pieces are 2 m along X so pens tile on a 2 m grid; their face looks along +Z.
constexpr float kFenceSpan = 2.0f;
constexpr float kFenceHeight = 1.0f;

void AddPost(MeshBuilder& mesh, float x, float height) {
  mesh.Box(At(x, 0.5f * height, 0.0f), {0.14f, height, 0.14f}, palette::WoodDark(), 0.02f);
  // With four sides the cone is a pyramid; the 45 degree turn lines it up with the square post.
  mesh.Cone(At(x, height + 0.06f, 0.0f) * RotY(45.0f), 0.11f, 0.12f, 4, palette::WoodDark());
}

void AddRails(MeshBuilder& mesh, float from, float to) {
  const float length = to - from;
  const float middle = 0.5f * (from + to);
  for (float y : {0.35f, 0.75f}) mesh.Box(At(middle, y, 0.0f), {length, 0.12f, 0.07f}, palette::Wood(), 0.02f);
}

Model PenFence() {
  ModelAssembler m("PenFence", Rig::Static);
  MeshBuilder fence = m.Part("fence");
  const float half = 0.5f * kFenceSpan;
  // Moved in by half the post's 0.14 width, so its outer face ends at x = 1 and the posts of
  // neighbouring pieces touch without overlapping.
  AddPost(fence, half - 0.07f, kFenceHeight);
  AddPost(fence, -half + 0.07f, kFenceHeight);
  AddRails(fence, -half, half);
  // Set forward so that the back, at z = 0.03, sinks into the rails, whose front is at 0.035.
  for (float x : {-0.33f, 0.33f}) fence.Box(At(x, 0.5f, 0.05f), {0.1f, 0.8f, 0.04f}, palette::WoodLight(), 0.015f);
  return m.Finish();
}

Model PenGate() {
  ModelAssembler m("PenGate", Rig::Static);
  const float half = 0.5f * kFenceSpan;
  MeshBuilder frame = m.Part("frame");
  AddPost(frame, half - 0.07f, 1.25f);
  AddPost(frame, -half + 0.07f, 1.25f);
  frame.Box(At(0.0f, 1.3f, 0.0f), {kFenceSpan, 0.12f, 0.12f}, palette::WoodDark(), 0.02f);
  // The leaf swings about its hinge beside the left post.
  const float hinge = -half + 0.16f;
  // The leaf runs from -0.84 to 0.84, which leaves a gap of 0.02 to the inner face of each post at
  // 0.86.
  const float width = kFenceSpan - 0.32f;
  MeshBuilder leaf = m.Part("leaf", "frame", {hinge, 0.0f, 0.0f});
  const float mid = hinge + 0.5f * width;
  for (float y : {0.2f, 0.6f, 1.0f}) leaf.Box(At(mid, y, 0.0f), {width, 0.1f, 0.06f}, palette::Yellow(), 0.02f);
  for (float x : {hinge + 0.04f, hinge + width - 0.04f}) {
    leaf.Box(At(x, 0.6f, 0.0f), {0.08f, 0.96f, 0.07f}, palette::Yellow(), 0.02f);
  }
  leaf.Strut(glm::mat4(1.0f), {hinge + 0.08f, 0.22f, 0.0f}, {hinge + width - 0.08f, 0.98f, 0.0f}, 0.03f, 0.03f, 4,
             palette::Orange());
  return m.Finish();
}

Model Door() {
  ModelAssembler m("Door", Rig::Static);
  MeshBuilder frame = m.Part("frame");
  const glm::vec4 stone = palette::Stone();
  // The inner faces stand at x = 0.58 on either side, just clear of the 1.14 wide leaf, whose
  // edges are at 0.57.
  for (float s : {1.0f, -1.0f}) frame.Box(At(s * 0.68f, 1.15f, 0.0f), {0.2f, 2.3f, 0.3f}, stone, 0.03f);
  frame.Box(At(0.0f, 2.38f, 0.0f), {1.6f, 0.2f, 0.32f}, palette::StoneDark(), 0.03f);
  frame.Box(At(0.0f, 0.02f, 0.0f), {1.2f, 0.04f, 0.3f}, palette::StoneDark(), 0.01f);
  // Must stay at minus half the leaf's width, since the leaf box is centred on x = 0.
  const float hinge = -0.57f;
  MeshBuilder leaf = m.Part("leaf", "frame", {hinge, 0.0f, 0.0f});
  leaf.Box(At(0.0f, 1.14f, 0.0f), {1.14f, 2.2f, 0.08f}, palette::Wood(), 0.02f);
  // The panels start 0.005 inside the leaf's front face at z = 0.04, and only the +Z side has
  // them.
  for (float y : {0.6f, 1.6f}) leaf.Box(At(0.0f, y, 0.045f), {0.9f, 0.7f, 0.02f}, palette::WoodLight(), 0.015f);
  for (float y : {0.45f, 1.85f}) leaf.Box(At(hinge + 0.08f, y, 0.05f), {0.12f, 0.06f, 0.02f}, palette::Tyre(), 0.0f);
  leaf.Sphere(At(0.45f, 1.1f, 0.08f), 0.045f, 1, palette::Gold());
  return m.Finish();
}

Model Sign() {
  ModelAssembler m("Sign", Rig::Static);
  MeshBuilder posts = m.Part("posts");
  for (float s : {1.0f, -1.0f}) posts.Box(At(s * 0.55f, 0.7f, -0.04f), {0.1f, 1.4f, 0.1f}, palette::WoodDark(), 0.02f);
  // The board is light grey so the game tints it per sign; text goes on a world-space canvas.
  MeshBuilder board = m.Part("board", "posts", {}, {"", false, true});
  board.Box(At(0.0f, 1.15f, 0.03f), {1.4f, 0.6f, 0.06f}, palette::TintBase(), 0.03f);
  // Larger than the board and 0.04 behind its face, so 0.05 of wood frames it all round.
  posts.Box(At(0.0f, 1.15f, 0.0f), {1.5f, 0.7f, 0.04f}, palette::Wood(), 0.015f);
  return m.Finish();
}

Model ArrowSign() {
  ModelAssembler m("ArrowSign", Rig::Static);
  m.Part("post").Box(At(0.0f, 0.8f, 0.0f), {0.1f, 1.6f, 0.1f}, palette::WoodDark(), 0.02f);
  // Points along +X; the outline is given in x, z and stood up facing +Z.
  const std::array<glm::vec2, 5> arrow = {glm::vec2{-0.45f, -0.14f}, {0.25f, -0.14f}, {0.5f, 0.0f},
                                          {0.25f, 0.14f}, {-0.45f, 0.14f}};
  // The turn sends the outline's z to -y; the arrow is symmetric about its long axis, so the flip
  // does not show.
  m.Part("board", "post", {}, {"", false, true})
      .Prism(At(0.1f, 1.35f, 0.08f) * RotX(90.0f), arrow, 0.05f, palette::TintBase());
  return m.Finish();
}

// A 1 m tile of packed sand with a few flagstones; the game lays paths from these.
Model PathTile() {
  ModelAssembler m("PathTile", Rig::Static);
  MeshBuilder tile = m.Part("tile");
  tile.Box(At(0.0f, 0.015f, 0.0f), {1.0f, 0.03f, 1.0f}, palette::Sand(), 0.005f);
  const glm::vec3 stones[] = {{-0.25f, 0.0f, -0.22f}, {0.22f, 0.0f, -0.25f}, {-0.2f, 0.0f, 0.24f}, {0.26f, 0.0f, 0.2f}};
  const std::array<glm::vec2, 6> flag = {glm::vec2{0.17f, 0.0f}, {0.09f, 0.15f}, {-0.09f, 0.15f}, {-0.17f, 0.0f},
                                         {-0.09f, -0.15f}, {0.09f, -0.15f}};
  for (std::size_t i = 0; i < std::size(stones); ++i) {
    // Turning the stones by 0, 25, 50 and 75 degrees keeps the single outline from looking
    // repeated; their height of 0.035 is just over the sand's top at 0.03.
    tile.Prism(At(stones[i] + glm::vec3(0.0f, 0.035f, 0.0f)) * RotY(25.0f * static_cast<float>(i)), flag, 0.012f,
               i % 2 == 0 ? Srgb(0xD9C08A) : Srgb(0xE3CD98));
  }
  return m.Finish();
}

}  // namespace

void AddBuildings(std::vector<Model>& out) {
  out.push_back(PenFence());
  out.push_back(PenGate());
  out.push_back(Door());
  out.push_back(Sign());
  out.push_back(ArrowSign());
  out.push_back(PathTile());
}

}  // namespace engine::models
