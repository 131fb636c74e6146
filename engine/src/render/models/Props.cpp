/*
 * Builds four static props and appends them to the caller's list. Each builder opens a
 * ModelAssembler, draws all its shapes into one named part and returns the finished model. The two
 * desks first go through AddStall, which lays down the same counter, posts and awning in the
 * colours of a DeskLook, then add their own goods and a sign on a short post. Heights are
 * absolute, with y = 0 as the base, so raising the counter or awning means moving whatever rests
 * on it.
 */
#include <array>

#include "render/models/ModelAssembler.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"

namespace engine::models {
namespace {

// AddStall reads only the three colours; each desk function passes the name to its assembler. The
// stripe colour alternates with white along the awning.
struct DeskLook {
  const char* name;
  glm::vec4 paint, paintDark, stripe;
};

// A market-stall counter under a striped awning; the customer side faces +Z.
void AddStall(MeshBuilder& desk, const DeskLook& look) {
  desk.Box(At(0.0f, 0.5f, 0.0f), {2.0f, 1.0f, 0.8f}, look.paint, 0.05f);
  desk.Box(At(0.0f, 1.03f, 0.05f), {2.15f, 0.08f, 0.95f}, palette::WoodLight(), 0.025f);
  desk.Box(At(0.0f, 0.55f, 0.41f), {1.7f, 0.55f, 0.02f}, look.paintDark, 0.01f);
  desk.Box(At(0.0f, 0.05f, 0.0f), {2.05f, 0.1f, 0.85f}, look.paintDark, 0.02f);
  for (float x : {-0.98f, 0.98f}) {
    // The posts run from y 1.05 to 2.05, so their feet are sunk in the counter top, which ends at
    // 1.07.
    for (float z : {-0.35f, 0.35f}) desk.Box(At(x, 1.55f, z), {0.08f, 1.0f, 0.08f}, palette::White(), 0.015f);
  }
  constexpr int kStripes = 6;
  for (int i = 0; i < kStripes; ++i) {
    // Centre of stripe i across a 2.1 wide awning: each is 0.35 wide, so the six centres run from
    // -0.875 to 0.875 and the outer edges land on -1.05 and 1.05.
    const float x = -1.05f + 2.1f * (static_cast<float>(i) + 0.5f) / kStripes;
    const glm::vec4 color = i % 2 == 0 ? look.stripe : palette::White();
    desk.Wedge(At(x, 2.2f, 0.05f), {2.1f / kStripes, 0.3f, 1.1f}, color);
    desk.Box(At(x, 1.98f, 0.6f), {2.1f / kStripes, 0.16f, 0.03f}, color, 0.0f);
  }
}

Model SellerDesk() {
  const DeskLook look{"SellerDesk", palette::Cash(), palette::CashDark(), palette::Cash()};
  ModelAssembler m(look.name, Rig::Static);
  MeshBuilder desk = m.Part("desk");
  AddStall(desk, look);
  // A till and a big coin on a stand: the place where animals turn into money.
  desk.Box(At(0.55f, 1.2f, -0.05f), {0.4f, 0.26f, 0.34f}, palette::Metal(), 0.04f);
  desk.Box(At(0.55f, 1.36f, -0.12f) * RotX(-25.0f), {0.34f, 0.12f, 0.04f}, palette::Tyre(), 0.01f);
  desk.Strut(glm::mat4(1.0f), {0.0f, 2.3f, 0.05f}, {0.0f, 2.55f, 0.05f}, 0.04f, 0.04f, 6, palette::White());
  desk.Cylinder(At(0.0f, 2.85f, 0.05f) * RotX(90.0f), 0.32f, 0.32f, 0.08f, 16, palette::Gold());
  // The inner disc is narrower but 0.02 thicker than the gold one, so it stands 0.01 proud on both
  // faces instead of sharing a plane with them.
  desk.Cylinder(At(0.0f, 2.85f, 0.05f) * RotX(90.0f), 0.24f, 0.24f, 0.1f, 16, palette::Yellow());
  return m.Finish();
}

Model UpgradeDesk() {
  const DeskLook look{"UpgradeDesk", palette::Blue(), Srgb(0x2C6BB5), palette::Purple()};
  ModelAssembler m(look.name, Rig::Static);
  MeshBuilder desk = m.Part("desk");
  AddStall(desk, look);
  // An upward arrow over the stall says "better" without words.
  const std::array<glm::vec2, 7> arrow = {glm::vec2{0.0f, 0.35f}, {0.3f, 0.05f}, {0.12f, 0.05f}, {0.12f, -0.3f},
                                          {-0.12f, -0.3f}, {-0.12f, 0.05f}, {-0.3f, 0.05f}};
  // The full outline is concave at points 2 and 5, so it is cut there into a triangle and a
  // rectangle, both convex. They meet along y = 0.05.
  const std::array<glm::vec2, 3> head = {arrow[0], arrow[1], arrow[6]};
  const std::array<glm::vec2, 4> shaft = {arrow[2], arrow[3], arrow[4], arrow[5]};
  const glm::mat4 board = At(0.0f, 2.85f, 0.05f) * RotX(-90.0f);
  desk.Prism(board, head, 0.1f, palette::Yellow());
  desk.Prism(board, shaft, 0.1f, palette::Yellow());
  desk.Strut(glm::mat4(1.0f), {0.0f, 2.3f, 0.05f}, {0.0f, 2.55f, 0.05f}, 0.04f, 0.04f, 6, palette::White());
  desk.Box(At(-0.55f, 1.17f, -0.05f), {0.45f, 0.2f, 0.25f}, palette::Red(), 0.03f);
  desk.Box(At(-0.55f, 1.3f, -0.05f), {0.2f, 0.05f, 0.05f}, palette::Tyre(), 0.01f);
  return m.Finish();
}

// One bill, long side along X; the keeper carries them stacked.
Model Banknote() {
  ModelAssembler m("Banknote", Rig::Static);
  MeshBuilder note = m.Part("note");
  note.Box(At(0.0f, 0.01f, 0.0f), {0.34f, 0.02f, 0.17f}, palette::Cash(), 0.004f);
  // Every layer is sunk slightly into the one below: the bill ends at 0.02 and this panel spans
  // 0.019 to 0.023.
  note.Box(At(0.0f, 0.021f, 0.0f), {0.28f, 0.004f, 0.12f}, palette::CashLight(), 0.0f);
  note.Cylinder(At(0.0f, 0.025f, 0.0f), 0.04f, 0.04f, 0.006f, 10, palette::CashDark());
  for (float x : {-0.11f, 0.11f}) note.Cylinder(At(x, 0.024f, 0.0f), 0.018f, 0.018f, 0.004f, 6, palette::CashDark());
  return m.Finish();
}

// The plinth where earnings pile up for the keeper to collect.
Model BankPile() {
  ModelAssembler m("BankPile", Rig::Static);
  MeshBuilder plinth = m.Part("plinth");
  plinth.Box(At(0.0f, 0.06f, 0.0f), {1.5f, 0.12f, 1.5f}, palette::StoneDark(), 0.03f);
  plinth.Box(At(0.0f, 0.16f, 0.0f), {1.35f, 0.1f, 1.35f}, palette::Stone(), 0.03f);
  plinth.Box(At(0.0f, 0.215f, 0.0f), {1.15f, 0.02f, 1.15f}, palette::CashDark(), 0.005f);
  // Each pass lays one bar along Z and one along X, so the two signs complete the square rim.
  for (float s : {1.0f, -1.0f}) {
    plinth.Box(At(s * 0.7f, 0.2f, 0.0f), {0.06f, 0.06f, 1.4f}, palette::Gold(), 0.01f);
    plinth.Box(At(0.0f, 0.2f, s * 0.7f), {1.4f, 0.06f, 0.06f}, palette::Gold(), 0.01f);
  }
  return m.Finish();
}

}  // namespace

// Appends in this order and leaves models already in the list alone.
void AddProps(std::vector<Model>& out) {
  out.push_back(SellerDesk());
  out.push_back(UpgradeDesk());
  out.push_back(Banknote());
  out.push_back(BankPile());
}

}  // namespace engine::models
