/*
 * Builds the keeper, the visitor, the pet and the winter gear pickups. BuildPerson adds legs,
 * torso, arms and head in that order, because Part looks up a parent by name and the arms and head
 * hang from the body. A PersonLook picks colours and, through its keeper flag, a different split
 * into parts: a visitor's shirt and hair are separate tinted parts, while the keeper's are drawn
 * into untinted ones. The gear drawing functions serve both the keeper's legs and the pickups, so
 * an edit to one changes both.
 */
#include "render/models/ModelAssembler.hpp"
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"
#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

// Authored a little tall and scaled down to a 1.7 m person in Finish.
constexpr float kPersonScale = 0.95f;
// These positions are in authoring units, before kPersonScale: the hip at 0.84 ends up near 0.8.
// They are pivots too, so moving one changes where a limb swings from as well as where it sits.
constexpr float kLegX = 0.1f;
constexpr float kHipY = 0.84f;
constexpr float kShoulderX = 0.255f;
constexpr float kShoulderY = 1.3f;

// AddPeople fills this by position, and the first four fields have the same type, so reordering
// them would swap colours without a compile error.
struct PersonLook {
  glm::vec4 shirt;
  glm::vec4 trousers;
  glm::vec4 shoes;
  glm::vec4 hair;
  // Also decides whether shirt and hair become tinted parts of their own.
  bool keeper = false;  // keepers wear a cap and pocketed shirt and carry winter gear
};

// The keeper's winter gear, one foot's piece centred on x; worn on the legs and, as a pair, lying in
// the park as pickups.
void DrawSkis(MeshBuilder skis, float x) {
  skis.Box(At(x, 0.0125f, 0.08f), {0.1f, 0.025f, 1.5f}, palette::Red(), 0.008f);
  // The negative turn about x lifts the front end, which makes the upturned ski tip.
  skis.Box(At(x, 0.045f, 0.86f) * RotX(-35.0f), {0.1f, 0.025f, 0.14f}, palette::Red(), 0.0f);
  skis.Box(At(x, 0.035f, 0.03f), {0.13f, 0.05f, 0.17f}, palette::Tyre(), 0.0f);
  // The stripe is 0.104 wide on a 0.1 plank and tops out at 0.033 against 0.025, so it shows on
  // top and at the sides without sharing a surface with the plank.
  skis.Box(At(x, 0.028f, 0.08f), {0.104f, 0.01f, 1.2f}, palette::Yellow(), 0.0f);
}

// The blade is 0.032 tall and centred at 0.016, so it rests on y = 0 like the shoe it goes with.
// Keep that when editing, or Finish will shift the model to the new lowest point.
void DrawSkates(MeshBuilder skates, float x) {
  skates.Box(At(x, 0.15f, 0.04f), {0.155f, 0.2f, 0.285f}, Srgb(0xF2F5F8), 0.04f);
  skates.Box(At(x, 0.045f, 0.04f), {0.05f, 0.03f, 0.22f}, palette::Tyre(), 0.0f);
  skates.Box(At(x, 0.016f, 0.045f), {0.016f, 0.032f, 0.33f}, palette::Metal(), 0.0f);
  skates.Box(At(x, 0.2f, 0.17f), {0.08f, 0.12f, 0.02f}, palette::Sky(), 0.0f);
}

void DrawBoots(MeshBuilder boots, float x) {
  // Wider and longer than the shoe drawn in AddLegs, 0.165 by 0.3 against 0.14 by 0.27, so that it
  // goes over it.
  boots.Box(At(x, 0.155f, 0.035f), {0.165f, 0.27f, 0.3f}, Srgb(0x9A5B34), 0.045f);
  boots.Box(At(x, 0.015f, 0.035f), {0.172f, 0.03f, 0.31f}, palette::WoodDark(), 0.0f);
  boots.Box(At(x, 0.3f, 0.0f), {0.19f, 0.07f, 0.21f}, Srgb(0xFFF4E4), 0.03f);
}

// A pair of one piece of gear standing side by side, as the keeper would wear it.
Model GearPair(const char* name, void (*draw)(MeshBuilder, float), float gap) {
  ModelAssembler m(name, Rig::Static);
  // The gap is measured from the centre, so 0.12 stands the skis 0.24 apart. As on the legs, left
  // is +x. These parts have no group and are visible from the start, unlike the worn gear.
  for (float s : {1.0f, -1.0f}) draw(m.Part(s > 0 ? "left" : "right"), s * gap);
  return m.Finish();
}

void AddLegs(ModelAssembler& m, const PersonLook& look) {
  for (float s : {1.0f, -1.0f}) {
    const float x = s * kLegX;
    const char* side = s > 0 ? "l" : "r";
    // Finish averages the pivot heights of parts whose names start with "leg_" to set the stride,
    // so the prefix matters. The gear parts don't carry it and stay out of that average.
    const std::string legName = std::string("leg_") + side;
    MeshBuilder leg = m.Part(legName, "", {x, kHipY, 0.0f});
    // The top reaches 0.85, just over the hip pivot and inside the torso's trouser box, so the
    // joint stays covered.
    leg.Box(At(x, 0.46f, 0.0f), {0.15f, 0.78f, 0.17f}, look.trousers, 0.04f);
    leg.Box(At(x, 0.05f, 0.04f), {0.14f, 0.1f, 0.27f}, look.shoes, 0.035f);
    if (!look.keeper) continue;

    const glm::vec3 pivot(x, kHipY, 0.0f);
    // Gear is a child of the leg with the same pivot, so it follows the leg's swing. It starts
    // hidden, in a group named after the gear that both feet share.
    DrawSkis(m.Part(std::string("skis_") + side, legName, pivot, {"skis", true, false}), x);
    DrawSkates(m.Part(std::string("skates_") + side, legName, pivot, {"skates", true, false}), x);
    DrawBoots(m.Part(std::string("boots_") + side, legName, pivot, {"boots", true, false}), x);
  }
}

void AddTorso(ModelAssembler& m, const PersonLook& look) {
  MeshBuilder body = m.Part("body", "", {0.0f, kHipY, 0.0f});
  body.Box(At(0, 0.87f, 0), {0.38f, 0.14f, 0.23f}, look.trousers, 0.04f);
  body.Box(At(0, 0.935f, 0), {0.39f, 0.05f, 0.24f}, palette::Leather(), 0.015f);
  body.Box(At(0, 0.935f, 0.122f), {0.06f, 0.045f, 0.02f}, palette::Gold(), 0.0f);
  body.Cylinder(At(0, 1.37f, 0), 0.058f, 0.055f, 0.1f, 8, palette::Skin());

  // For the keeper this is the body's own builder, so the shirt joins an untinted part. A
  // visitor's shirt gets its own tinted part, which keeps the tint off the skin, belt and
  // trousers.
  MeshBuilder shirt = look.keeper ? body : m.Part("shirt", "body", {0.0f, kHipY, 0.0f}, {"", false, true});
  shirt.Box(At(0, 1.15f, 0), {0.42f, 0.44f, 0.25f}, look.shirt, 0.06f);
  if (look.keeper) {
    const glm::vec4 pocket = Srgb(0xBFA064);
    // The shirt's front is at z = 0.125. The pockets reach 0.134 and their flaps 0.14, so each
    // layer stands clear of the one beneath it.
    for (float s : {1.0f, -1.0f}) {
      body.Box(At(s * 0.1f, 1.2f, 0.124f), {0.11f, 0.1f, 0.02f}, pocket, 0.0f);
      body.Box(At(s * 0.1f, 1.25f, 0.13f), {0.115f, 0.03f, 0.02f}, palette::KhakiDark(), 0.0f);
      body.Box(At(s * 0.055f, 1.36f, 0.1f) * RotZ(s * 25.0f), {0.1f, 0.045f, 0.06f}, pocket, 0.01f);
    }
    for (float y : {1.03f, 1.13f, 1.23f}) body.Box(At(0, y, 0.127f), {0.02f, 0.02f, 0.01f}, palette::KhakiDark(), 0.0f);
    body.Box(At(0.1f, 1.29f, 0.128f), {0.07f, 0.03f, 0.01f}, palette::White(), 0.0f);
  } else {
    // Visitor sleeves belong to the shirt so that they take its tint; they stay with the torso
    // when the arms swing.
    for (float s : {1.0f, -1.0f}) shirt.Box(At(s * 0.265f, 1.24f, 0), {0.13f, 0.16f, 0.15f}, look.shirt, 0.04f);
    shirt.Box(At(0, 1.365f, 0.02f), {0.17f, 0.03f, 0.17f}, look.shirt, 0.01f);
  }
}

void AddArms(ModelAssembler& m, const PersonLook& look) {
  for (float s : {1.0f, -1.0f}) {
    MeshBuilder arm = m.Part(s > 0 ? "arm_l" : "arm_r", "body", {s * kShoulderX, kShoulderY, 0.0f});
    // The keeper's sleeves need no tint, so they are drawn into the arm and move with it.
    if (look.keeper) arm.Box(At(s * 0.265f, 1.21f, 0), {0.13f, 0.2f, 0.145f}, look.shirt, 0.04f);
    arm.Strut(glm::mat4(1.0f), {s * 0.27f, 1.2f, 0.0f}, {s * 0.285f, 0.9f, 0.02f}, 0.048f, 0.042f, 6,
              palette::Skin());
    arm.Sphere(At(s * 0.288f, 0.86f, 0.02f), 0.058f, 1, palette::Skin());
  }
}

void AddHead(ModelAssembler& m, const PersonLook& look) {
  MeshBuilder head = m.Part("head", "body", {0.0f, 1.38f, 0.0f});
  head.Box(At(0, 1.54f, 0.01f), {0.3f, 0.29f, 0.28f}, palette::Skin(), 0.08f);
  for (float s : {1.0f, -1.0f}) {
    AddEye(head, glm::mat4(1.0f), {s * 0.068f, 1.565f, 0.143f}, {0, 0, 1}, 0.024f, palette::Eye(), false);
    head.Sphere(At(s * 0.1f, 1.505f, 0.14f) * Scale(1.0f, 0.6f, 0.4f), 0.028f, 0, palette::Blush());
    head.Sphere(At(s * 0.152f, 1.54f, 0.0f) * Scale(0.5f, 1.0f, 0.8f), 0.04f, 0, palette::Skin());
  }
  head.Sphere(At(0, 1.525f, 0.152f), 0.022f, 0, Srgb(0xEDB58C));
  head.Box(At(0, 1.475f, 0.15f), {0.055f, 0.013f, 0.012f}, Srgb(0xB5524F), 0.0f);

  if (look.keeper) {
    head.Box(At(0, 1.655f, -0.02f), {0.312f, 0.09f, 0.27f}, look.hair, 0.03f);
    head.Box(At(0, 1.58f, -0.125f), {0.312f, 0.18f, 0.06f}, look.hair, 0.025f);
    // Points are {radius, height}, spun around the y axis. Starting and ending at radius 0 closes
    // the cap at the bottom and at the crown.
    const glm::vec2 dome[] = {{0.0f, 1.66f}, {0.168f, 1.66f}, {0.162f, 1.72f}, {0.12f, 1.765f}, {0.0f, 1.78f}};
    head.Lathe(At(0, 0, 0.005f) * Scale(1.0f, 1.0f, 0.95f), dome, 10, palette::KeeperGreen());
    // A positive turn about x tips the front edge of the peak down.
    head.Box(At(0, 1.668f, 0.2f) * RotX(8.0f), {0.25f, 0.022f, 0.15f}, Srgb(0x2E8A42), 0.0f);
    head.Sphere(At(0, 1.78f, 0.0f), 0.018f, 0, Srgb(0x2E8A42));
    // Turning a cylinder 80 degrees about x points its flat face forward and slightly up, as a cap
    // badge.
    head.Cylinder(At(0, 1.715f, 0.152f) * RotX(80.0f), 0.032f, 0.032f, 0.012f, 6, palette::Yellow());
  } else {
    // A separate part so the tint reaches the hair and not the face; it shares the head's pivot
    // and so turns with it.
    MeshBuilder hair = m.Part("hair", "head", {0.0f, 1.38f, 0.0f}, {"", false, true});
    hair.Box(At(0, 1.665f, -0.005f), {0.32f, 0.11f, 0.295f}, look.hair, 0.04f);
    hair.Box(At(0, 1.575f, -0.12f), {0.32f, 0.22f, 0.07f}, look.hair, 0.03f);
    hair.Wedge(At(0.04f, 1.64f, 0.14f) * RotY(180.0f), {0.2f, 0.07f, 0.05f}, look.hair);
  }
}

Model BuildPerson(const char* name, const PersonLook& look) {
  ModelAssembler m(name, Rig::Biped);
  AddLegs(m, look);
  AddTorso(m, look);
  AddArms(m, look);
  AddHead(m, look);
  return m.Finish(kPersonScale);
}

// The keeper's companion: a small, big-headed pup that sits, spins, waves and wags on cue.
Model Pet() {
  ModelAssembler m("Pet", Rig::Quadruped);
  const glm::vec4 cream = Srgb(0xF7E4C6);
  const glm::vec4 brown = Srgb(0xB9783F);
  QuadrupedLook l;
  l.bodyLength = 0.46f;
  l.bodyWidth = 0.23f;
  l.bodyHeight = 0.22f;
  l.bodyY = 0.27f;
  l.legRadius = 0.036f;
  l.legInset = 0.16f;
  l.neckLength = 0.07f;
  l.neckRadius = 0.075f;
  l.neckTilt = 35.0f;
  l.headSize = {0.25f, 0.23f, 0.23f};
  l.snoutLength = 0.07f;
  l.snoutSize = {0.11f, 0.075f};
  l.eyeSize = 0.028f;
  l.eyesForward = 0.85f;
  l.ears = EarShape::Floppy;
  l.earSize = 0.12f;
  l.earColor = brown;
  l.tail = TailShape::Curved;
  l.tailLength = 0.2f;
  l.tailRadius = 0.03f;
  l.tailDroop = -35.0f;
  l.coat = cream;
  l.belly = palette::White();
  l.legs = cream;
  l.footColor = palette::White();
  l.muzzle = palette::White();
  l.tailTip = brown;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // The first Part call for a name fixes its parent, pivot and options, so a bare call like this
  // belongs after BuildQuadruped has laid out the animal.
  MeshBuilder body = m.Part("body");
  // The collar runs from 45% to 80% of the way up the neck, at 1.12 and 1.05 times the neck radius
  // so that it stands out from the fur.
  body.Strut(glm::mat4(1.0f), glm::mix(f.neckBase, f.neckTop, 0.45f), glm::mix(f.neckBase, f.neckTop, 0.8f),
             1.12f * l.neckRadius, 1.05f * l.neckRadius, 8, palette::Red());
  // The tag hangs lower on the collar, at 60%, pushed forward by 1.1 * 0.075 = 0.0825 to clear the
  // neck.
  const glm::vec3 front = glm::mix(f.neckBase, f.neckTop, 0.6f) + glm::vec3(0.0f, -0.02f, 1.1f * l.neckRadius);
  body.Cylinder(At(front) * RotX(80.0f), 0.022f, 0.022f, 0.01f, 8, palette::Gold());
  AddFacePatch(m.Part("head"), f, {0.55f, 0.3f, 0.75f}, {0.06f, 0.055f}, 0.0f, brown);
  return m.Finish();
}

}  // namespace

void AddPeople(std::vector<Model>& out) {
  // The final true makes this the keeper, with the cap, pockets and hidden winter gear.
  out.push_back(BuildPerson("Keeper", {palette::Khaki(), palette::KhakiDark(), palette::Leather(),
                                       palette::HairBrown(), true}));
  // Shirt and hair are light so each visitor's tint shows through.
  out.push_back(BuildPerson("Visitor", {palette::TintBase(), palette::Denim(), Srgb(0xE9ECEF),
                                        palette::TintBase(), false}));
  out.push_back(Pet());
  out.push_back(GearPair("Skis", DrawSkis, 0.12f));
  out.push_back(GearPair("IceSkates", DrawSkates, kLegX));
  out.push_back(GearPair("Boots", DrawBoots, kLegX));
}

}  // namespace engine::models
