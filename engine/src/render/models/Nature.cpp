/*
 * Builds the static scenery: trees, bushes, rocks and ground tiles. Each builder draws one
 * untinted part out of overlapping simple shapes, with joints buried inside their neighbours, and
 * AddNature appends the results. Shapes may dip below y = 0 while they are drawn, because Finish
 * lifts the model by its lowest vertex. Variants such as the snowy pine or the flowering bush
 * share a builder and differ by a flag.
 */
#include <array>

#include "render/models/ModelAssembler.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {
namespace {

// Cylinders are centred on their position, so half the height puts the foot at y = 0. The trunk
// narrows to 70% of its radius at the top.
void AddTrunk(MeshBuilder& tree, float height, float radius) {
  tree.Cylinder(At(0.0f, 0.5f * height, 0.0f), radius, 0.7f * radius, height, 6, palette::WoodDark());
}

Model Tree() {
  ModelAssembler m("Tree", Rig::Static);
  MeshBuilder tree = m.Part("tree");
  // The trunk ends at 1.6 and the main crown reaches down to about 1.15, so the cut top stays
  // hidden in the leaves.
  AddTrunk(tree, 1.6f, 0.16f);
  tree.Sphere(At(0.0f, 2.1f, 0.0f), 0.95f, 1, palette::Leaf(), 0.12f, 1);
  tree.Sphere(At(0.45f, 1.75f, 0.25f), 0.6f, 1, palette::LeafLight(), 0.12f, 2);
  tree.Sphere(At(-0.4f, 1.8f, -0.3f), 0.62f, 1, palette::Leaf(), 0.12f, 3);
  return m.Finish();
}

// Tiers of cones; the snowy one puts a white cap on each tier and a drift at its foot.
Model Pine(const char* name, bool snowy) {
  ModelAssembler m(name, Rig::Static);
  MeshBuilder tree = m.Part("tree");
  AddTrunk(tree, 0.8f, 0.14f);
  // Each tier is {radius, centre height, cone height}. The first spans y 0.5 to 1.7 and the second
  // 1.3 to 2.3, so they overlap and leave no gap; the trunk ends at 0.8, inside the first.
  const std::array<glm::vec3, 3> tiers = {glm::vec3{0.95f, 1.1f, 1.2f}, {0.75f, 1.8f, 1.0f}, {0.5f, 2.45f, 0.85f}};
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const float radius = tiers[i].x;
    const float y = tiers[i].y;
    const float height = tiers[i].z;
    // Seven-sided cones repeat every 51 degrees or so, and 20 degrees per tier keeps their edges
    // from lining up.
    const glm::mat4 turn = RotY(20.0f * static_cast<float>(i));
    tree.Cone(At(0.0f, y, 0.0f) * turn, radius, height, 7, i % 2 == 0 ? palette::Pine() : palette::PineLight());
    if (!snowy) continue;
    // Snow lies on the part of each tier the one above leaves showing, as a slightly larger shell.
    const float apex = y + 0.5f * height;
    // Snow starts where the next tier's base cuts across this one. For the first tier that is 1.8
    // - 0.5 = 1.3, and the band runs down 0.35 * 1.2 = 0.42 to 0.88. The last tier has nothing
    // above it, so its snow runs up to the apex.
    const float top = i + 1 < tiers.size() ? tiers[i + 1].y - 0.5f * tiers[i + 1].z : apex;
    const float bottom = top - 0.35f * height;
    // The cone's radius shrinks linearly to zero at the apex; the extra 6% holds the snow outside
    // the cone's surface. At 0.88 on the first tier this gives about 0.69 against the cone's 0.65.
    const auto radiusAt = [&](float h) { return 1.06f * radius * (apex - h) / height; };
    const float topRadius = i + 1 < tiers.size() ? radiusAt(top) : 0.0f;
    tree.Cylinder(At(0.0f, 0.5f * (bottom + top) + 0.01f, 0.0f) * turn, radiusAt(bottom), topRadius, top - bottom, 7,
                  palette::Snow());
  }
  // Squashed to a quarter of its height and centred at y = 0, so its lower half makes Finish raise
  // the whole snowy tree a little.
  if (snowy) tree.Sphere(At(0.0f, 0.0f, 0.0f) * Scale(1.0f, 0.25f, 1.0f), 0.7f, 1, palette::SnowShade(), 0.1f, 4);
  return m.Finish();
}

// A flat-topped savanna tree beside the big animals.
Model AcaciaTree() {
  ModelAssembler m("AcaciaTree", Rig::Static);
  MeshBuilder tree = m.Part("tree");
  tree.Strut(glm::mat4(1.0f), {0.0f, 0.0f, 0.0f}, {0.1f, 1.6f, 0.0f}, 0.16f, 0.11f, 6, palette::WoodDark());
  for (float s : {1.0f, -1.0f}) {
    // Branches start at 1.5, inside the trunk that ends at 1.6, and their tips at 2.4 are buried
    // in the canopy discs, which reach down to about 2.27.
    tree.Strut(glm::mat4(1.0f), {0.1f, 1.5f, 0.0f}, {s * 0.9f, 2.4f, 0.15f * s}, 0.09f, 0.05f, 5, palette::WoodDark());
    tree.Sphere(At(s * 0.8f, 2.55f, 0.15f * s) * Scale(1.0f, 0.28f, 0.8f), 1.0f, 1, Srgb(0x8CC24E), 0.1f, 5);
  }
  tree.Sphere(At(0.0f, 2.75f, -0.1f) * Scale(1.2f, 0.3f, 0.95f), 1.0f, 1, Srgb(0x7AB544), 0.1f, 6);
  return m.Finish();
}

Model Bush(const char* name, bool flowers) {
  ModelAssembler m(name, Rig::Static);
  MeshBuilder bush = m.Part("bush");
  bush.Sphere(At(0.0f, 0.35f, 0.0f), 0.5f, 1, palette::Leaf(), 0.15f, 7);
  bush.Sphere(At(0.35f, 0.25f, 0.15f), 0.33f, 1, palette::LeafLight(), 0.15f, 8);
  bush.Sphere(At(-0.3f, 0.25f, -0.15f), 0.35f, 1, palette::Leaf(), 0.15f, 9);
  if (flowers) {
    // Flower positions are fixed by hand against the three leaf spheres, so moving or resizing
    // those can bury the flowers or leave them floating.
    const std::array<glm::vec3, 6> spots = {glm::vec3{0.2f, 0.75f, 0.2f}, {-0.25f, 0.65f, 0.3f}, {0.45f, 0.5f, -0.1f},
                                            {-0.5f, 0.45f, -0.15f}, {0.05f, 0.6f, -0.4f}, {0.55f, 0.35f, 0.35f}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
      bush.Sphere(At(spots[i]), 0.07f, 0, i % 2 == 0 ? palette::Pink() : palette::Yellow());
    }
  }
  return m.Finish();
}

Model Rock() {
  ModelAssembler m("Rock", Rig::Static);
  m.Part("rock").Sphere(At(0.0f, 0.2f, 0.0f) * Scale(1.0f, 0.65f, 0.85f), 0.55f, 1, palette::Stone(), 0.22f, 10);
  return m.Finish();
}

Model Boulders() {
  ModelAssembler m("Boulders", Rig::Static);
  MeshBuilder rocks = m.Part("rocks");
  rocks.Sphere(At(0.0f, 0.45f, 0.0f) * Scale(1.0f, 0.8f, 0.9f), 0.8f, 1, palette::Stone(), 0.22f, 11);
  rocks.Sphere(At(0.85f, 0.2f, 0.3f), 0.42f, 1, palette::StoneDark(), 0.22f, 12);
  rocks.Sphere(At(-0.7f, 0.15f, 0.45f), 0.32f, 1, palette::Stone(), 0.25f, 13);
  return m.Finish();
}

// Ground tiles are 1 m squares, a few centimetres thick; the game scales and lays them out.
constexpr float kTileThickness = 0.03f;

// One slab with four marks on its upper face. Every mark stays within 0.5 of the centre on x and
// z, which keeps the tile exactly 1 m wide and lets neighbours meet without overlapping.
Model GroundTile(const char* name, glm::vec4 base, glm::vec4 detail, bool glints) {
  ModelAssembler m(name, Rig::Static);
  MeshBuilder tile = m.Part("tile");
  tile.Box(At(0.0f, 0.5f * kTileThickness, 0.0f), {1.0f, kTileThickness, 1.0f}, base, 0.004f);
  const std::array<glm::vec3, 4> marks = {glm::vec3{-0.25f, 0.0f, -0.2f}, {0.2f, 0.0f, 0.28f}, {0.3f, 0.0f, -0.3f},
                                          {-0.3f, 0.0f, 0.3f}};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Marks are centred on the top surface, so half of each one is sunk: an ice scratch 0.004
    // thick stands 0.002 proud. The growing turn keeps the four from looking alike.
    const glm::mat4 at = At(marks[i] + glm::vec3(0.0f, kTileThickness, 0.0f)) * RotY(40.0f * static_cast<float>(i));
    if (glints) {
      tile.Box(at, {0.3f, 0.004f, 0.025f}, detail, 0.0f);  // scratches where skates have been
    } else {
      tile.Sphere(at * Scale(1.0f, 0.12f, 0.8f), 0.12f, 0, detail);  // tufts or drifts
    }
  }
  return m.Finish();
}

}  // namespace

void AddNature(std::vector<Model>& out) {
  out.push_back(Tree());
  out.push_back(Pine("PineTree", false));
  out.push_back(Pine("SnowyPine", true));
  out.push_back(AcaciaTree());
  out.push_back(Bush("Bush", false));
  out.push_back(Bush("FlowerBush", true));
  out.push_back(Rock());
  out.push_back(Boulders());
  out.push_back(GroundTile("GrassGround", palette::Grass(), palette::GrassDark(), false));
  out.push_back(GroundTile("SnowGround", palette::Snow(), palette::SnowShade(), false));
  out.push_back(GroundTile("IceGround", palette::Ice(), palette::IceLight(), true));
  out.push_back(GroundTile("SandGround", Srgb(0xE9C98A), Srgb(0xD8B46E), false));
  out.push_back(GroundTile("AutumnGround", Srgb(0xB9B85A), Srgb(0xD98B3A), false));
}

}  // namespace engine::models
