/*
 * Builds the bears, the elephant and the rhino on the shared four-legged body. Heavy gives a look
 * with thick legs and one colour over most of the animal, each model overrides what differs, and
 * BuildQuadruped turns the look into parts. The extras come last, because the hump, trunk, tusks,
 * large ears and horns are placed from the frame that call returns.
 */
#include "render/models/ModelFamilies.hpp"
#include "render/models/Palette.hpp"
#include "render/models/Quadruped.hpp"

namespace engine::models {
namespace {

// Thick legs set near the corners of a deep barrel: what the three big ones share.
QuadrupedLook Heavy(glm::vec3 body, float bodyY, float legRadius, glm::vec4 coat) {
  QuadrupedLook l;
  l.bodyWidth = body.x;
  l.bodyHeight = body.y;
  l.bodyLength = body.z;
  l.bodyY = bodyY;
  l.chest = 1.06f;
  l.rump = 1.0f;
  l.legRadius = legRadius;
  l.legInset = 0.17f;
  l.legSpread = 0.55f;
  l.coat = coat;
  // The coat goes to the other coloured areas as well, so a caller has to set its own belly, leg,
  // muzzle or tail colours after this call.
  l.belly = coat;
  l.legs = coat;
  l.muzzle = coat;
  l.tailTip = coat;
  return l;
}

// Filled by position in AddHeavyweights; as the fields share one type, colours in the wrong order
// still compile.
struct BearColours {
  glm::vec4 coat, legs, feet, muzzle, earInner;
};

Model Bear(const char* name, const BearColours& c, float size) {
  ModelAssembler m(name, Rig::Quadruped);
  // Only the barrel, its height, the leg thickness and the hump follow size. Neck, head, ears and
  // tail below are fixed lengths, so the polar bear at 1.15 has a body 1.61 long instead of 1.4
  // with the same head.
  QuadrupedLook l = Heavy(glm::vec3(0.72f, 0.72f, 1.4f) * size, 0.85f * size, 0.12f * size, c.coat);
  l.legs = c.legs;
  l.footColor = c.feet;
  l.neckLength = 0.12f;
  l.neckRadius = 0.26f;
  l.neckTilt = 60.0f;
  l.headSize = {0.44f, 0.4f, 0.42f};
  l.snoutLength = 0.15f;
  l.snoutSize = {0.2f, 0.16f};
  l.muzzle = c.muzzle;
  l.ears = EarShape::Round;
  l.earSize = 0.15f;
  l.earInner = c.earInner;
  l.tail = TailShape::Stub;
  l.tailRadius = 0.08f;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  // The shoulder hump gives the bear its sloping back.
  m.Part("body").Sphere(At(0.0f, f.bodyCentre.y + 0.22f * size, f.frontLegZ) * Scale(0.3f * size, 0.2f * size, 0.3f * size), 1.0f, 1, l.coat,
                        0.08f, 9);
  return m.Finish();
}

Model Elephant() {
  ModelAssembler m("Elephant", Rig::Quadruped);
  const glm::vec4 grey = Srgb(0xA0A8B8);
  QuadrupedLook l = Heavy({1.15f, 1.25f, 2.0f}, 1.6f, 0.21f, grey);
  l.feet = FootShape::Hoof;
  l.footColor = Srgb(0xD9DCE2);
  l.neckLength = 0.3f;
  l.neckRadius = 0.4f;
  l.neckTilt = 40.0f;
  l.headSize = {0.85f, 0.85f, 0.75f};
  // The shared builder is asked for no snout and no ears, because the trunk and ears are added
  // below as parts of their own.
  l.snoutLength = 0.0f;
  l.nose = grey;
  l.eyesForward = 0.35f;
  l.eyeSize = 0.055f;
  l.ears = EarShape::None;
  l.tail = TailShape::Tufted;
  l.tailLength = 0.6f;
  l.tailRadius = 0.04f;
  l.tailDroop = 75.0f;
  l.tailTip = Srgb(0x5C6170);
  const QuadrupedFrame f = BuildQuadruped(m, l);

  // Points from OnHead are in head space. Meshes reach model space through f.head, while a part's
  // pivot is passed in model space and has to be converted first.
  const auto toModel = [&](glm::vec3 p) { return glm::vec3(f.head * glm::vec4(p, 1.0f)); };
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 root = f.OnHead({s, 0.15f, -0.2f});
    MeshBuilder ear = m.Part(s > 0.0f ? "ear_l" : "ear_r", "head", toModel(root));
    ear.Sphere(f.head * At(root + glm::vec3(0.05f * s, -0.1f, -0.36f)) * Scale(0.07f, 0.62f, 0.52f), 1.0f, 1, grey);
    ear.Sphere(f.head * At(root + glm::vec3(0.08f * s, -0.1f, -0.33f)) * Scale(0.04f, 0.48f, 0.38f), 1.0f, 1,
               Srgb(0xF2B8C0));
  }
  const glm::vec3 trunkRoot = f.OnHead({0.0f, -0.35f, 1.0f});
  MeshBuilder trunk = m.Part("trunk", "head", toModel(trunkRoot));
  // Each offset is from the root, not from the previous point. The last one swings forward from z
  // 0.11 to 0.18, which curls the tip.
  const std::vector<glm::vec3> curl = {trunkRoot, trunkRoot + glm::vec3(0.0f, -0.36f, 0.13f),
                                       trunkRoot + glm::vec3(0.0f, -0.76f, 0.16f),
                                       trunkRoot + glm::vec3(0.0f, -1.1f, 0.11f),
                                       trunkRoot + glm::vec3(0.0f, -1.25f, 0.18f)};
  AddChain(trunk, f.head, curl, 0.15f, 0.075f, 8, {grey});
  MeshBuilder head = m.Part("head");
  for (float s : {1.0f, -1.0f}) {
    const glm::vec3 root = f.OnHead({0.35f * s, -0.55f, 0.8f});
    // The tusks drop 0.2, then run forward almost level. They belong to the head part, so unlike
    // the trunk and ears they cannot move on their own.
    AddChain(head, f.head, {root, root + glm::vec3(0.02f * s, -0.2f, 0.16f), root + glm::vec3(0.03f * s, -0.22f, 0.36f)},
             0.05f, 0.03f, 5, {Srgb(0xFFF6E2)});
  }
  return m.Finish();
}

Model Rhino() {
  ModelAssembler m("Rhino", Rig::Quadruped);
  const glm::vec4 hide = Srgb(0x9AA0AA);
  const glm::vec4 fold = Srgb(0x838994);
  QuadrupedLook l = Heavy({0.95f, 0.95f, 1.8f}, 1.0f, 0.13f, hide);
  l.feet = FootShape::Hoof;
  l.footColor = Srgb(0x6B707A);
  l.bodyBands = {hide, hide, fold, hide, hide, fold, hide};
  l.neckLength = 0.1f;
  l.neckRadius = 0.3f;
  l.neckTilt = 70.0f;
  l.head = HeadShape::Long;
  l.headSize = {0.42f, 0.42f, 0.66f};
  l.headPitch = 25.0f;
  l.snoutLength = 0.12f;
  l.snoutSize = {0.36f, 0.26f};
  l.muzzle = hide;
  l.nose = fold;
  l.eyesForward = 0.15f;
  l.ears = EarShape::Pointy;
  l.earSize = 0.14f;
  l.earInner = Srgb(0xC7A6AC);
  l.tail = TailShape::Tufted;
  l.tailLength = 0.35f;
  l.tailRadius = 0.03f;
  l.tailDroop = 70.0f;
  l.tailTip = fold;
  const QuadrupedFrame f = BuildQuadruped(m, l);
  const glm::vec4 horn = Srgb(0xEDE3CF);
  MeshBuilder head = m.Part("head");
  const glm::vec3 front = f.snoutFront;
  // Both horns are set back from the snout's front in head space, so they follow the head's pose;
  // the negative turn leans them backwards from the head's own up axis.
  head.Cone(f.head * At(front + glm::vec3(0.0f, 0.45f, -0.12f)) * RotX(-15.0f), 0.09f, 0.38f, 6, horn);
  head.Cone(f.head * At(front + glm::vec3(0.0f, 0.39f, -0.37f)) * RotX(-10.0f), 0.07f, 0.18f, 6, horn);
  return m.Finish();
}

}  // namespace

void AddHeavyweights(std::vector<Model>& out) {
  out.push_back(Bear("Bear", {Srgb(0x8C5A3B), Srgb(0x6F452E), Srgb(0x57361F), Srgb(0xD7B38A), Srgb(0xC9A27A)}, 1.0f));
  // Bigger and cream-white, with a dark nose pad standing out on the pale muzzle.
  out.push_back(Bear("PolarBear", {Srgb(0xF4F1E8), Srgb(0xEAE5D8), Srgb(0x3A3A40), Srgb(0xFBF8F0), Srgb(0xD9D2C4)}, 1.15f));
  out.push_back(Elephant());
  out.push_back(Rhino());
}

}  // namespace engine::models
